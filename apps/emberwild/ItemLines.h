#pragma once
// The script lines of items and crafting:
//   <t> give <item name> <amount> [<collection>]   adds through the normal add rules (default "Inventory")
//   <t> hotbar <index>                             holds the item of that hotbar slot (from 0)
//   <t> tab <display name>                         presses that tab of the crafting screen
//   <t> recipe <item name>                         selects that recipe slot and releases the pointer on it
//   <t> craftcancel <position>                     the cancel control of entry `position` (from 0) of the queue
//   <t> itemtext <Inventory|Hotbar|Equipment> <text>  reads a saved item text into that collection
// What can be checked without the game (numbers, collection names) is
// checked when the script is read; names of items, tabs and recipes when
// the line runs. A bad line is one warning naming it and changes nothing.
#include <string>
#include <string_view>

namespace Emberwild::Driver {

struct ScriptEvent;

bool IsItemVerb(std::string_view verb);
// Empty on success, else why the line is refused.
std::string ParseItemLine(ScriptEvent& e, std::string_view verb, std::string_view rest);
void ApplyItemLine(const ScriptEvent& e);

} // namespace Emberwild::Driver
