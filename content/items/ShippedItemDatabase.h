#pragma once
// The item database the game ships with (content/items/items.json).
#include <filesystem>
#include <memory>

#include "game/items/ItemDatabase.h"

namespace Emberwild::Content {

// The shipped file under `contentRoot`, or under ContentRoot() when no root
// is given (which throws when there is no content at all).
std::filesystem::path ShippedItemDatabasePath(const std::filesystem::path& contentRoot = {});

// Null (with the loader's error line) when the file is missing or malformed.
std::shared_ptr<ItemDatabase> LoadShippedItemDatabase(const std::filesystem::path& contentRoot = {});

} // namespace Emberwild::Content
