#pragma once
// The state keys of saving and settings:
//   save      {player_record, world_record: "loaded"|"absent"|"restored"|"refused"|"not_master", backups}
//   settings  {sensitivity, draw_distance, tex_quality (in use), labels {sensitivity, draw_distance, tex_quality},
//              applied {texture_limit, target_frame_rate, look_sensitivity, camera_far, tree_distance}}
#include <nlohmann/json.hpp>

namespace Emberwild::Driver {

nlohmann::json SaveState();
nlohmann::json SettingsState();

} // namespace Emberwild::Driver
