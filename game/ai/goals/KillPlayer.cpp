/*
 * Wants "Is Player Dead" to be true. The priority of 10 lasts only until RecalculatePriority picks
 * an end of the range, the upper one while detection holds a target.
 */
#include "game/ai/goals/KillPlayer.h"

#include "game/ai/brain/AIBrain.h"

namespace Emberwild::AI::Goals {

void KillPlayer::OnStart() {
    m_GoalState.Clear();
    m_GoalState.Add("Is Player Dead", true);
    m_Priority = 10.0f;
}

void KillPlayer::RecalculatePriority(WorldState& brain) {
    AISettings* settings = AIBrain::Of(brain).Settings();
    m_Priority = settings && settings->Detection().HasTarget() ? m_PriorityRange.y : m_PriorityRange.x;
}

} // namespace Emberwild::AI::Goals
