#pragma once
// The wait conditions of the online services (RoomCommands.h parses the lines):
//   wait account          the backend login has ended (logged in, failed or skipped)
//   wait token            the room token has arrived
//   wait coins <n>        the account's balance is n
//   wait message <title>  a message box with that title is open
#include <functional>
#include <string>

namespace Emberwild::Driver {

// Empty when `what` is not one of these conditions.
std::function<bool()> OnlineWaitCondition(const std::string& what, int number, const std::string& text);

} // namespace Emberwild::Driver
