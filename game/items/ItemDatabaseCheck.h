#pragma once
// Integrity rules a shipped database must keep: readers across the game look
// properties up by name and expect one kind per name, and recipes and burn
// results name items that must exist.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/items/ItemDatabase.h"

namespace Emberwild::ItemDatabaseCheck {

// The kind the game's readers expect for a property name, if they read it
// with a fixed kind.
std::optional<ItemProperty::Type> ExpectedKind(std::string_view propertyName);

// One human-readable line per broken rule; empty when the database is sound.
std::vector<std::string> FindProblems(const ItemDatabase& database);

} // namespace Emberwild::ItemDatabaseCheck
