#pragma once
// The script lines of the world and its stations:
//   <t> look <pitch> <yaw>                        absolute look angles in degrees (positive pitch looks down)
//   <t> teleport <x> <y|ground> <z>                moves the local player; `ground` is the terrain height there
//   <t> spawn <template path> <x> <y|ground> <z> [<yaw>]  network-instantiates a template as the master
//   <t> interact <x> <y|ground> <z>                uses the interactable nearest the point (within 2 m)
//   <t> drag <grid> <slot> <grid> <slot>           a pointer drag from one shown slot onto another
//   <t> durability <grid> <slot> <value>           sets the "Durability" of the item in that slot
// Numbers are checked when the script is read; names, templates, grids and
// slots when the line runs. A bad line is one warning naming it and changes nothing.
#include <string>
#include <string_view>

namespace Emberwild::Driver {

struct ScriptEvent;

bool IsWorldVerb(std::string_view verb);
std::string ParseWorldLine(ScriptEvent& e, std::string_view verb, std::string_view rest);
void ApplyWorldLine(const ScriptEvent& e);

} // namespace Emberwild::Driver
