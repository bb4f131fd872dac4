#pragma once
// Reads an item database from its JSON form (the format is documented in
// content/items/README.md). Malformed data is rejected as a whole with one
// error line naming the source and the offending entry; a database that
// loads but breaks an integrity rule (a recipe naming a missing item, a
// property of the wrong kind) loads and logs a warning per problem.
#include <filesystem>
#include <memory>
#include <string_view>

#include "game/items/ItemDatabase.h"

namespace Emberwild::ItemDatabaseLoader {

std::shared_ptr<ItemDatabase> LoadFromText(std::string_view json, std::string_view sourceName);
std::shared_ptr<ItemDatabase> LoadFromFile(const std::filesystem::path& path);

} // namespace Emberwild::ItemDatabaseLoader
