/*
 * Wants "Player in sight" to be false and takes the upper priority while detection holds a target;
 * missing settings count as no target.
 */
#include "game/ai/goals/AvoidPlayer.h"

#include "game/ai/brain/AIBrain.h"

namespace Emberwild::AI::Goals {

void AvoidPlayer::OnStart() {
    m_GoalState.Clear();
    m_GoalState.Add("Player in sight", false);
}

void AvoidPlayer::RecalculatePriority(WorldState& brain) {
    AISettings* settings = AIBrain::Of(brain).Settings();
    m_Priority = settings && settings->Detection().HasTarget() ? m_PriorityRange.y : m_PriorityRange.x;
}

} // namespace Emberwild::AI::Goals
