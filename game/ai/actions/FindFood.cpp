/*
 * Adds hunger to the point-based action: its effect, "Next To Food", is the precondition of Eat,
 * so the two can be chained.
 */
#include "game/ai/actions/FindFood.h"

#include "game/ai/actions/Definition.h"
#include "game/ai/brain/AIBrain.h"

namespace Emberwild::AI::Actions {

void FindFood::OnStart(WorldState& brain) {
    Define(*this, {.priority = 8,
                   .interruptible = true,
                   .precondition = "Is Hungry",
                   .preconditionValue = true,
                   .effect = "Next To Food",
                   .effectValue = true});
    PointBased::OnStart(brain);
    ChooseNextPoint();
}

bool FindFood::CanActivate(WorldState& brain) {
    // Hunger is also read from the vitals, besides the planner's "Is Hungry" key.
    return PointBased::CanActivate(brain) && AIBrain::Of(brain).Settings()->Vitals().IsHungry();
}

} // namespace Emberwild::AI::Actions
