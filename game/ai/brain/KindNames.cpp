/*
 * Maps a goal or action to a fixed name by testing its dynamic type against a list of kinds. Each
 * names array must follow the order of its template arguments.
 */
#include "game/ai/brain/KindNames.h"

#include "game/ai/actions/Attack.h"
#include "game/ai/actions/Chase.h"
#include "game/ai/actions/Eat.h"
#include "game/ai/actions/FindFood.h"
#include "game/ai/actions/Flee.h"
#include "game/ai/actions/Patrol.h"
#include "game/ai/goals/AvoidPlayer.h"
#include "game/ai/goals/KillPlayer.h"
#include "game/ai/goals/SatisfyHunger.h"

namespace Emberwild::AI {
namespace {

template <class Base, class... Kinds>
const char* Match(const Base* object, const char* const (&names)[sizeof...(Kinds)]) {
    // Starting at the number of kinds, `found` means no match, and the first kind that fits stores
    // its index. An Eat that is neither Attack nor Chase fails at 0 and 1 and stores 2, which
    // selects "Eat".
    std::size_t index = 0, found = sizeof...(Kinds);
    ((dynamic_cast<const Kinds*>(object) && found == sizeof...(Kinds) ? (found = index, ++index) : ++index), ...);
    return found < sizeof...(Kinds) ? names[found] : "Other";
}

} // namespace

const char* KindName(const Goal* goal) {
    if (!goal) return nullptr;
    return Match<Goal, Goals::KillPlayer, Goals::AvoidPlayer, Goals::SatisfyHunger>(
        goal, {"KillPlayer", "AvoidPlayer", "SatisfyHunger"});
}

const char* KindName(const Action* action) {
    if (!action) return nullptr;
    return Match<Action, Actions::Attack, Actions::Chase, Actions::Eat, Actions::FindFood, Actions::Flee,
                 Actions::Patrol>(action, {"Attack", "Chase", "Eat", "FindFood", "Flee", "Patrol"});
}

} // namespace Emberwild::AI
