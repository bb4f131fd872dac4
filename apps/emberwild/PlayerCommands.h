#pragma once
// Script lines that act on the local player and the world as a player or the
// room's master would (driver contract, see the README):
//   give <item name> <amount> [<collection>]   hotbar <index>
//   look <pitch> <yaw>    lookat <x> <y> <z>    teleport <x> <y|ground> <z>
//   spawn <template path> <x> <y|ground> <z> [<yaw>]   interact <x> <y> <z>
// Their arguments are checked when the script is read; names (items,
// collections, templates) when the line runs. A refused line is one
// "[Script]" warning with its number and changes nothing.
#include <string>
#include <string_view>

namespace Emberwild::Driver {

struct ScriptEvent;

bool IsPlayerCommand(std::string_view verb);
// Empty when the arguments parse, else why not.
std::string CheckPlayerCommand(std::string_view verb, std::string_view args);
void RunPlayerCommand(const ScriptEvent& e);

} // namespace Emberwild::Driver
