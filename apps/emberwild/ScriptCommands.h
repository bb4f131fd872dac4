#pragma once
// The driver's lines of hurting and of calls from other clients (see the README's driver section):
//   damage <target> <delta> [type=<DamageType>] [box=<hit box>] [by=player] [from=<x>,<y>,<z>]
//   rpc <target> <method> <sender> [args]    runs the view's handler as if actor <sender> sent it;
//                                            args i: f: (nan allowed) b: v:x,y,z q:x,y,z,w s:
// A target is `player` or an object name (the nearest of that name to the player).
#include <string>
#include <string_view>
#include <vector>

#include "net/protocol/Value.h"

namespace Emberwild::Driver {

bool IsCommand(std::string_view verb);
// Empty when the words make a well-formed line of that verb, else why not.
std::string CheckCommand(std::string_view verb, const std::vector<std::string>& words);
// Runs a checked line; a target that is not there is one warning with the line number.
void RunCommand(const std::string& verb, const std::vector<std::string>& words, int line);

// "i:3", "f:nan", "b:true", "v:1,2,3", "q:0,0,0,1", "s:text"; false for anything else.
bool ParseRpcArg(std::string_view word, Net::Value& out);

} // namespace Emberwild::Driver
