#include "content/items/ShippedItemDatabase.h"

#include "game/items/ItemDatabaseLoader.h"

namespace Emberwild::Content {

std::filesystem::path ShippedItemDatabasePath(const std::filesystem::path& contentRoot) {
    std::filesystem::path root =
        contentRoot.empty() ? std::filesystem::path(EMBERWILD_SOURCE_DIR) / "content" : contentRoot;
    return root / "items" / "items.json";
}

std::shared_ptr<ItemDatabase> LoadShippedItemDatabase(const std::filesystem::path& contentRoot) {
    return ItemDatabaseLoader::LoadFromFile(ShippedItemDatabasePath(contentRoot));
}

} // namespace Emberwild::Content
