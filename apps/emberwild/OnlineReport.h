#pragma once
// The state keys of the online services: `account` {logged_in,
// player_id, display_name, coins, has_token, login_error}, never a token or
// a session ticket; in the map `pause` {paused, time_scale, audio_paused}.
#include <nlohmann/json.hpp>

namespace Emberwild::Driver {

void AddOnlineState(nlohmann::json& state);

} // namespace Emberwild::Driver
