#include "game/ai/actions/FindFood.h"

#include "game/ai/brain/AIBrain.h"

namespace Emberwild::AI::Actions {

void FindFood::OnStart(WorldState& brain) {
    m_Priority = 8;
    m_IsInterruptable = true;
    m_RepeatType = ActionRepeatType::Single;
    m_Preconditions.Clear();
    m_Preconditions.Add("Is Hungry", true);
    m_Effects.Clear();
    m_Effects.Add("Next To Food", true);
    PointBased::OnStart(brain);
    ChooseNextPoint();
}

bool FindFood::CanActivate(WorldState& brain) {
    return PointBased::CanActivate(brain) && AIBrain::Of(brain).Settings()->Vitals().IsHungry();
}

} // namespace Emberwild::AI::Actions
