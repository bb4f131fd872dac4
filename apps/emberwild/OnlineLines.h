#pragma once
// The lines of the online services (RoomCommands.h parses them):
//   buy <item name>              opens the shop, picks the item's tab and slot and answers yes;
//                                script time halts until the backend has answered
//   dropdown <object> <option>   picks that option of the named drop-down list, as a tap would
//   moderate resolve|delete <n>  once the moderation list is loaded, presses that button of its
//                                row n (from 0); script time halts until the list is back
// and the wait conditions:
//   wait account          the backend login has ended (logged in, failed or skipped)
//   wait token            the room token has arrived
//   wait coins <n>        the account's balance is n
//   wait message <title>  a message box with that title is open
//   wait moderator        the backend marks the player as a moderator (the button shows)
//   wait moderation       the moderation panel is open and its list loaded
#include <functional>
#include <string>

#include "apps/emberwild/RoomCommands.h"

namespace Emberwild::Driver {

// Empty when `what` is not one of these conditions.
std::function<bool()> OnlineWaitCondition(const std::string& what, int number, const std::string& text);
// Null when nothing is to be waited for (or the line is not one of these).
ScriptWait RunOnlineLine(const RoomCommand& command, int line);

} // namespace Emberwild::Driver
