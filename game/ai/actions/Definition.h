#pragma once
// The fixed planning data every concrete action sets when its brain starts,
// in one call: a one-key precondition and a one-key effect (none when the key is empty).
#include <string_view>

#include "game/ai/planner/Action.h"

namespace Emberwild::AI::Actions {

struct Definition {
    int priority = 0;
    bool interruptible = false;
    ActionRepeatType repeat = ActionRepeatType::Single;
    std::string_view precondition;
    bool preconditionValue = true;
    std::string_view effect;
    bool effectValue = true;
};

inline void Define(Action& action, const Definition& d) {
    action.m_Priority = d.priority;
    action.m_IsInterruptable = d.interruptible;
    action.m_RepeatType = d.repeat;
    action.m_Preconditions.Clear();
    if (!d.precondition.empty()) action.m_Preconditions.Add(d.precondition, d.preconditionValue);
    action.m_Effects.Clear();
    if (!d.effect.empty()) action.m_Effects.Add(d.effect, d.effectValue);
}

} // namespace Emberwild::AI::Actions
