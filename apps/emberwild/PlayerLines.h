#pragma once
// The script lines of the player's panels:
//   <t> hotbar <index>                                   selects that slot through the hotbar
//   <t> tap <collection> <slot>                          presses and releases the mouse on that slot
//   <t> drag <collection> <slot> <collection> <slot>     drags with the mouse from one slot to another
//   <t> durability <collection> <slot> <value>           sets that item's current "Durability"
//   <t> vital <health|stamina|thirst|hunger> <value>     sets the value, kept within 0..100
// (`damage player ...` is one of the script commands.) Numbers and names of vitals are checked when the script is
// read; collections and slots when the line runs. A bad line is one warning
// naming it and changes nothing.
#include <string>
#include <string_view>

namespace Emberwild::Driver {

struct ScriptEvent;

bool IsPlayerVerb(std::string_view verb);
// Empty on success, else why the line is refused.
std::string ParsePlayerLine(ScriptEvent& e, std::string_view verb, std::string_view rest);
void ApplyPlayerLine(const ScriptEvent& e);
// Runs the next frame's step of a tap or drag in progress.
void StepPointer();

} // namespace Emberwild::Driver
