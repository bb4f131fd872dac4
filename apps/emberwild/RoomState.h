#pragma once
// The state keys of the online road:
//   lobby    {connected, in_lobby, nickname, stats, rooms [{name, players, max_players, private}],
//             rows [{name, players, private}], loading, no_server_found, connection_failed,
//             joining, password_window}, while the server list is up
//   room     null, or {name, max_players, private, master, local, players [{actor, nickname,
//             user_id, master, local, character}], list [{nickname, kick}]}; character is null
//             or {position, health, equipment [worn flags], look_angle, label}; label is null
//             or {text, visible}
//   chat     {visible [lines on screen], history [every line of the run]}
//   messages {shown [{title, text}] bottom to top, history}
//   script   {waits [{line, condition, held, seconds}]}
#include <nlohmann/json.hpp>

namespace Emberwild::Driver {

void AddRoomState(nlohmann::json& state);

} // namespace Emberwild::Driver
