/*
 * Writes a completed action's effects into the agent's state unless the action is repetitive.
 */
#include "game/ai/planner/Action.h"

namespace Emberwild::AI {

void Action::OnCompletion(WorldState& agent) {
    if (m_RepeatType != ActionRepeatType::Repetitive) StateData::OverrideValues(m_Effects, agent.State());
}

} // namespace Emberwild::AI
