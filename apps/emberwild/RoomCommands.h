#pragma once
// The driver's lines of the online road, and the wait and snapshot lines:
//   field <object> <text>        sets the named input field as a player types it, and confirms it
//   host <room> [<password>]     fills the host panel and presses host
//   join <room> [<password>]     refreshes the list until the room's row shows (30 s), presses it
//                                and, for a private room, fills and confirms the password prompt
//   chat <text>                  a chat line typed into ChatField and confirmed
//   kick <nickname>              presses the kick button of that player's row
//   wear <index> on|off          the local player wears or takes off an equipment piece
//   snapshot <label>             writes the state file as <state-out>.<label>.json
//   wait <condition> [<seconds>] halts script time until the condition holds (30 s, then a
//                                warning): lobby, room, players <n>, chat <visible text>,
//                                scene <i>, master (and the online ones of OnlineLines.h)
//   buy|dropdown|moderate ...    see OnlineLines.h
// A line whose words do not fit is refused when the script is read.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Emberwild::Driver {

struct RoomCommand {
    std::string verb;
    std::vector<std::string> words; // the fixed words after the verb
    std::string text;               // the free text at the end of the line (field, chat, wait chat)
    double seconds = 30.0;          // how long a wait or a join may take
    int number = 0;                 // wear index, players count, scene index
    bool on = false;                // wear
};

// Null when `verb` is not one of these lines; else empty, or the reason the line is refused.
std::optional<std::string> ParseRoomCommand(std::string_view verb, std::string_view rest, RoomCommand& out);

// What the script waits for after a line: true once it holds. Null: nothing to wait for.
using ScriptWait = std::function<bool()>;
// Missing widgets and unknown names are one "[Script]" warning naming `line`.
ScriptWait RunRoomCommand(const RoomCommand& command, int line);
ScriptWait WaitCondition(const RoomCommand& command);
// The condition of a wait line, for the state file.
std::string DescribeWait(const RoomCommand& command);

} // namespace Emberwild::Driver
