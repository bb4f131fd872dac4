/*
 * Resolves where the shipped item list lies and loads it from there; loading goes through the path
 * function, so both agree on one location.
 */
#include "content/items/ShippedItemDatabase.h"

#include "content/root/ContentRoot.h"
#include "game/items/ItemDatabaseLoader.h"

namespace Emberwild::Content {

std::filesystem::path ShippedItemDatabasePath(const std::filesystem::path& contentRoot) {
    return (contentRoot.empty() ? ContentRoot() : contentRoot) / "items" / "items.json";
}

std::shared_ptr<ItemDatabase> LoadShippedItemDatabase(const std::filesystem::path& contentRoot) {
    return ItemDatabaseLoader::LoadFromFile(ShippedItemDatabasePath(contentRoot));
}

} // namespace Emberwild::Content
