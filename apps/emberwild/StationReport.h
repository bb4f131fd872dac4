#pragma once
// The state keys of stations and boxes:
//   world.objects  + {kind "station", name, position, view, piece_number, used,
//                     smelting: burning, progress, fuel, input (entry or null), output [entries];
//                     anvil: input, result (entries or null), ready, repairing, progress,
//                            bill [{item, needs, has}]}
//                  + {kind "container", name, position, view, piece_number, open, lid (degrees), items [entries]}
//   player.screen  the inventory state's name ("Closed", "Normal", "Loot", "Furnace", "Anvil", "Campfire")
#include <nlohmann/json.hpp>

namespace Emberwild {
class PlayerEventHandler;
}

namespace Emberwild::Driver {

// Appends the scene's stations and boxes.
void AddStationObjects(nlohmann::json& objects);
void AddPlayerScreen(nlohmann::json& player);

} // namespace Emberwild::Driver
