/*
 * Runs a timed meal: Activate starts the animation and the clock, and OnUpdate marks the creature
 * fed once the time has passed. Finishing and deactivation share StopEating, so an interrupted
 * meal ends its animation without changing hunger.
 */
#include "game/ai/actions/Eat.h"

#include "engine/core/Time.h"
#include "game/ai/actions/Definition.h"
#include "game/ai/brain/AIBrain.h"

namespace Emberwild::AI::Actions {

void Eat::OnStart(WorldState&) {
    Define(*this, {.priority = 8,
                   .interruptible = true,
                   .precondition = "Next To Food",
                   .preconditionValue = true,
                   .effect = "Is Hungry",
                   .effectValue = false});
}

void Eat::Activate(WorldState& brain) {
    // Must come before the start time is set, since it zeroes that field and clears the result of
    // the last meal.
    ResetValues();
    AIBrain& self = AIBrain::Of(brain);
    self.Animation()->ToggleBool("Eat", true);
    self.PlayEatAnim(true);
    m_Eating = true;
    m_EatStartTime = Engine::Time::time();
}

void Eat::OnUpdate(WorldState& brain) {
    if (m_IsDoneEating || Engine::Time::time() - m_EatStartTime <= m_EatTime) return;
    EntityVitals& vitals = AIBrain::Of(brain).Settings()->Vitals();
    vitals.SetLastTimeFed(Engine::Time::time());
    vitals.SetIsHungry(false);
    m_IsDoneEating = true;
    StopEating(brain);
}

void Eat::OnDeactivation(WorldState& brain) { StopEating(brain); }

// Once per meal, however it ends: the others hear one stop.
void Eat::StopEating(WorldState& brain) {
    // Deactivation after a finished meal arrives here a second time and must do nothing.
    if (!m_Eating) return;
    m_Eating = false;
    AIBrain& self = AIBrain::Of(brain);
    self.Animation()->ToggleBool("Eat", false);
    self.PlayEatAnim(false);
}

} // namespace Emberwild::AI::Actions
