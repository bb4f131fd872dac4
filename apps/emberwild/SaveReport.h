#pragma once
// The state keys of saving and message boxes:
//   save      {player_record, world_record: "loaded"|"absent"|"restored"|"refused"|"not_master", backups}
//   messages  {shown: [{title, text}] bottom to top, history}
#include <nlohmann/json.hpp>

namespace Emberwild::Driver {

nlohmann::json SaveState();
nlohmann::json MessagesState();

} // namespace Emberwild::Driver
