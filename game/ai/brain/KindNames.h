#pragma once
// The names of the goal and action kinds, for state reports and log lines:
// "KillPlayer", "Chase", ...; null for none, "Other" for a kind not listed.
#include "game/ai/planner/Action.h"
#include "game/ai/planner/Goal.h"

namespace Emberwild::AI {

const char* KindName(const Goal* goal);
const char* KindName(const Action* action);

} // namespace Emberwild::AI
