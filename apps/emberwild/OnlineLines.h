#pragma once
// Script lines of the online services:
//   <t> wait account|token [<seconds>]        the login ended; the room token arrived
//   <t> wait coins <n> [<seconds>]            the account's balance is n
//   <t> wait message <title> [<seconds>]      a box with that title is open
// A wait halts the script (default 30 s, then a warning); the lines after it
// run from the first frame in which it holds.
#include <functional>
#include <string>
#include <string_view>

namespace Emberwild::Driver {

struct ScriptEvent;
using ScriptCondition = std::function<bool()>;

bool IsOnlineVerb(std::string_view verb);
// Fills the event; an error text when the line is refused.
std::string ParseOnlineLine(ScriptEvent& e, std::string_view verb, std::string_view rest);
// The condition a wait line waits for.
ScriptCondition OnlineCondition(const ScriptEvent& e);

} // namespace Emberwild::Driver
