#pragma once
// The script lines of the station and box screens:
//   <t> drag <grid> <slot> <grid> <slot>           a pointer drag from one shown slot onto another
//   <t> durability <grid> <slot> <value>           sets the "Durability" of the item in that slot
// Numbers are checked when the script is read; grids and slots when the
// line runs. A bad line is one warning naming it and changes nothing.
#include <string>
#include <string_view>

namespace Emberwild::Driver {

struct ScriptEvent;

bool IsStationVerb(std::string_view verb);
std::string ParseStationLine(ScriptEvent& e, std::string_view verb, std::string_view rest);
void ApplyStationLine(const ScriptEvent& e);

} // namespace Emberwild::Driver
