/*
 * Wants "Is Hungry" to be false and takes the upper priority while the vitals report hunger, the
 * lower one otherwise or without settings.
 */
#include "game/ai/goals/SatisfyHunger.h"

#include "game/ai/brain/AIBrain.h"

namespace Emberwild::AI::Goals {

void SatisfyHunger::OnStart() {
    m_GoalState.Clear();
    m_GoalState.Add("Is Hungry", false);
}

void SatisfyHunger::RecalculatePriority(WorldState& brain) {
    AISettings* settings = AIBrain::Of(brain).Settings();
    m_Priority = settings && settings->Vitals().IsHungry() ? m_PriorityRange.y : m_PriorityRange.x;
}

} // namespace Emberwild::AI::Goals
