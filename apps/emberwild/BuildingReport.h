#pragma once
// The state file's building keys:
//   player.building  {menu_open, category, selected, can_show_preview, rotation_offset,
//                     preview: null | {name, position, rotation, allowed, snapped, color},
//                     controls {ControlButtons, BuildButtons, Hotbar}}
//   world.objects    [{kind "piece" | "door", name, position, rotation [x,y,z,w], owner_id, health, open (doors)}]
#include <nlohmann/json.hpp>

namespace Emberwild {
class PlayerEventHandler;
}

namespace Emberwild::Driver {

nlohmann::json BuildingState(const PlayerEventHandler& hub);
nlohmann::json PlacedObjects();

} // namespace Emberwild::Driver
