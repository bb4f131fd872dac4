#pragma once
// The state keys of items and crafting:
//   player.collections  {collection: [{slot, item, amount, durability (null without one),
//                        burn_time, fuel_time (where present)}]} non-empty slots
//   player.defense      the hub's Defense
//   player.item_texts   {"Inventory", "Hotbar", "Equipment"}: the texts a save would store
//   crafting            {open, tab, recipes (shown, in list order), inspected (item name or null), amount,
//                        eta (seconds), rows [{type, amount, total, have, enough}],
//                        queue [{item, units, seconds, progress, text}] active first, then in production order}
#include <nlohmann/json.hpp>

namespace Emberwild {
class ItemHolder;
class PlayerEventHandler;
} // namespace Emberwild

namespace Emberwild::Driver {

// {slot, item, amount, durability (null without one)} plus burn_time and fuel_time where the item has them.
nlohmann::json SlotEntry(const ItemHolder& holder, int slot);
// Adds the item keys to a player object; nothing without an inventory.
void AddPlayerItems(nlohmann::json& player, const PlayerEventHandler& hub);
// Null when the scene has no crafting screen.
nlohmann::json CraftingState();

} // namespace Emberwild::Driver
