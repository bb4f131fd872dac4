/*
 * Picks a target during the activation check, then sends the movement towards its current position
 * on each update. While the agent moves it runs and screams at random intervals; when it stands
 * still the action turns the body itself. Completion provides the "Can Attack Player" effect, and
 * the recorded target is what Attack picks up.
 */
#include "game/ai/actions/Chase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ai/actions/Definition.h"
#include "engine/util/Random.h"
#include "game/ai/actions/Turning.h"
#include "game/ai/brain/AIBrain.h"

namespace Emberwild::AI::Actions {
namespace {

float HorizontalSqrDistance(Engine::Vector3 a, Engine::Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

} // namespace

void Chase::OnStart(WorldState&) {
    Define(*this, {.priority = 1,
                   .interruptible = false,
                   .precondition = "Player in sight",
                   .preconditionValue = true,
                   .effect = "Can Attack Player",
                   .effectValue = true});
    ResetValues();
}

// This check has side effects: a successful call draws a random target and overwrites both
// m_Target and LastChasedTarget, so calling it again may switch the target.
bool Chase::CanActivate(WorldState& brain) {
    EntityDetection& detection = AIBrain::Of(brain).Settings()->Detection();
    if (!detection.HasTarget()) return false;
    Engine::Transform* target = detection.GetRandomTarget();
    if (!target) return false;
    m_Target = target;
    detection.LastChasedTarget = &target->gameObject();
    return true;
}

void Chase::Activate(WorldState& brain) {
    AIBrain& self = AIBrain::Of(brain);
    if (!m_Target) return;
    self.Settings()->Movement().MoveTo(m_Target->position(), true);
    // The opening scream is only for targets more than 3.5 metres away.
    if (Engine::Vector3::Distance(self.transform().position(), m_Target->position()) > 3.5f)
        self.Settings()->PlayVoice(m_InitialScreamAudio);
}

void Chase::OnUpdate(WorldState& brain) {
    AIBrain& self = AIBrain::Of(brain);
    if (!m_Target) return;
    EntityMovement& movement = self.Settings()->Movement();
    movement.MoveTo(m_Target->position(), true);
    Engine::NavMeshAgent* agent = movement.Agent();
    if (!agent) return;
    // The limit is a squared speed, so 0.01 means 0.1 metres per second.
    if (agent->velocity().SqrMagnitude() < 0.01f) {
        self.Animation()->ToggleBool("Run", false);
        // The agent's own rotation is switched off so that it does not compete with TurnTowards;
        // it is switched on again once the agent moves.
        agent->updateRotation = false;
        TurnTowards(self.transform(), m_Target->position());
        return;
    }
    agent->updateRotation = true;
    self.Animation()->ToggleBool("Run", true);
    const float now = Engine::Time::time();
    if (now > m_NextScreamTime) {
        self.Settings()->PlayVoice(m_ScreamingAudio);
        m_NextScreamTime = now + Engine::Random::Range(m_ScreamInterval.x, m_ScreamInterval.y);
    }
}

bool Chase::StillValid(WorldState& brain) {
    AISettings& settings = *AIBrain::Of(brain).Settings();
    if (settings.Detection().HasTarget()) return true;
    // Losing the target ends the run animation and gives rotation back to the agent, which
    // OnUpdate may have left switched off.
    AIBrain::Of(brain).Animation()->ToggleBool("Run", false);
    if (Engine::NavMeshAgent* agent = settings.Movement().Agent()) agent->updateRotation = true;
    return false;
}

// Measured on the ground: the agent rests on the mesh while the target's
// position may stand a little above or below it.
bool Chase::IsDone(WorldState& brain) {
    AIBrain& self = AIBrain::Of(brain);
    EntityMovement& movement = self.Settings()->Movement();
    Engine::NavMeshAgent* agent = movement.Agent();
    if (!m_Target || !agent) return false;
    const float stop = agent->stoppingDistance() + EntityMovement::kArrivalSlack;
    // The target may have moved since the last MoveTo, so reaching the destination is not enough;
    // its present position must be within stopping range too. Both sides are squared to avoid a
    // root.
    return movement.ReachedDestination(true) &&
           HorizontalSqrDistance(self.transform().position(), m_Target->position()) < stop * stop;
}

} // namespace Emberwild::AI::Actions
