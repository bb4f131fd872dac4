#pragma once
// The driver's lines that act on the world directly (placing the player,
// pickups, interacting, tool hits, the clock, spawning):
//   look <pitch> <yaw>                       degrees; positive pitch looks down
//   lookat <x> <y> <z>                       turns the view to face the point
//   teleport <x> <y>|ground <z>              moves the local player
//   pickup <item name> <amount> <x> <y> <z>  a pickup of the item, data [id, amount, -1]
//   interact <x> <y> <z>                     the interactable nearest the point (2 m) as Interact uses it
//   toolhit <x> <y> <z> <purposes> <damage> <efficiency>
//                                            a tool hit on the gatherable nearest the point (4 m);
//                                            purposes: CutWood, BreakRocks, comma-separated
//   time <hours>                             sets the time of day (0..24)
//   spawn <template path> <x> <y>|ground <z> [<yaw>]  network-instantiates the template; a "Placement/"
//                                            piece carries the local player's user id as its placer
//   destroy <x> <y> <z>                      the placed piece nearest the point dies
//   kill                                     ends the process with SIGKILL (crash tests)
//   slider <name> <value>                    sets the active slider of that object name as a drag does
// A line whose numbers or words do not fit is refused when the script is read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Emberwild::Driver {

struct WorldCommand {
    std::string verb;
    std::string name;           // item name
    std::vector<float> numbers; // in the order of the line
    bool ground = false;        // teleport, spawn: y is the terrain height there
};

// Null when `verb` is not one of these lines; else the command, or the reason it is refused.
std::optional<std::string> ParseWorldCommand(std::string_view verb, std::string_view rest, WorldCommand& out);
// Unknown items and missing targets are one "[Script]" warning naming `line`.
void RunWorldCommand(const WorldCommand& command, int line);

} // namespace Emberwild::Driver
