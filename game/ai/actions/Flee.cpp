/*
 * Makes a creature run from a detected player by setting a new movement goal on each update. The
 * action needs the belief "Player in sight" to be true and promises to make it false, which is how
 * it fits into a plan. Starting depends on distance, but going on and ending depend only on
 * whether detection still has a target, so getting beyond m_MinFleeDistance does not end the run.
 */
#include "game/ai/actions/Flee.h"

#include "engine/core/Time.h"
#include "game/ai/actions/Definition.h"
#include "game/ai/brain/AIBrain.h"

namespace Emberwild::AI::Actions {

void Flee::OnStart(WorldState&) {
    Define(*this, {.priority = 12,
                   .interruptible = true,
                   .precondition = "Player in sight",
                   .preconditionValue = true,
                   .effect = "Player in sight",
                   .effectValue = false});
}

bool Flee::CanActivate(WorldState& brain) {
    AIBrain& self = AIBrain::Of(brain);
    EntityDetection& detection = self.Settings()->Detection();
    if (!detection.HasTarget()) return false;
    const Engine::Transform* target = detection.GetRandomTarget();
    return target && Engine::Vector3::Distance(self.transform().position(), target->position()) < m_MinFleeDistance;
}

void Flee::OnUpdate(WorldState& brain) {
    AIBrain& self = AIBrain::Of(brain);
    const Engine::Transform* target = self.Settings()->Detection().GetRandomTarget();
    if (!target) return;
    const Engine::Vector3 own = self.transform().position();
    // Mirrors the target through the creature: at (2, 0, 0) with the target at (1, 0, 0), the goal
    // becomes (3, 0, 0).
    m_FleePosition = own + (own - target->position());
    self.Settings()->Movement().MoveTo(m_FleePosition, true);
    const float now = Engine::Time::time();
    // m_LastTimeScreamed starts at -1e9, so the first update screams at once.
    if (now > m_LastTimeScreamed + m_ScreamInterval) {
        self.Settings()->PlayVoice(m_ScreamAudio);
        m_LastTimeScreamed = now;
    }
}

bool Flee::StillValid(WorldState& brain) { return AIBrain::Of(brain).Settings()->Detection().HasTarget(); }

bool Flee::IsDone(WorldState& brain) { return !AIBrain::Of(brain).Settings()->Detection().HasTarget(); }

// The run ends for the others too, or their copies would keep running.
void Flee::OnDeactivation(WorldState& brain) { AIBrain::Of(brain).Settings()->Movement().StopMoving("Run"); }

} // namespace Emberwild::AI::Actions
