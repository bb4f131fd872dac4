/*
 * Drives the navigation agent and keeps the animator's bools, m_MovementState and the other
 * devices in step with it. MoveTo picks walking or running from the request and from the
 * parameters the animator has, ChangeMovementState applies speed, bool and state, and Tell passes
 * on only what changed. Initialize must run first, as it supplies the brain and the agent.
 */
#include "game/ai/brain/EntityMovement.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/ai/brain/AIBrain.h"
#include "game/ai/brain/AISettings.h"

namespace Emberwild::AI {

void EntityMovement::Initialize(AIBrain& brain) {
    m_Brain = &brain;
    m_Agent = brain.GetComponent<Engine::NavMeshAgent>();
}

bool EntityMovement::IsAgentUsable() const { return m_Agent && m_Agent->enabled(); }

void EntityMovement::Update(Engine::Transform& transform) {
    if (!IsAgentUsable() || !m_Agent->isOnNavMesh()) return;
    const Engine::Vector3 offset = m_Agent->nextPosition() - transform.position();
    // The gap shrinks by a tenth per call instead of closing at once: with a radius of 0.5, an
    // agent 2 metres ahead is set to 1.8 metres ahead.
    if (offset.Magnitude() > m_Agent->radius) m_Agent->SetNextPosition(transform.position() + offset * 0.9f);
}

bool EntityMovement::EnsureOnNavMesh(float maxDistance) {
    if (!m_Agent) return false;
    if (m_Agent->isOnNavMesh()) return true;
    const Engine::NavigationSystem* nav = Engine::NavigationSystem::Current();
    const auto point = nav ? nav->SamplePosition(m_Agent->transform().position(), maxDistance) : std::nullopt;
    // Success needs both a sampled point and a completed warp; without a navigation system the
    // point is empty and the result is false.
    return point && m_Agent->Warp(*point);
}

void EntityMovement::MoveTo(Engine::Vector3 destination, bool run) {
    if (!IsAgentUsable() || !EnsureOnNavMesh(5.0f)) return;
    m_Agent->SetDestination(destination);
    m_CurrentDestination = destination;
    EntityAnimation* animation = m_Brain ? m_Brain->Animation() : nullptr;
    const bool canRun = animation && animation->ParameterExists("Run");
    // A run request falls back to walking when the animator lacks "Run". If "Walk" is missing on
    // this path, the destination is still set but speed, bools and state stay as they were.
    if (!run || !canRun) {
        if (animation && animation->ParameterExists("Walk"))
            ChangeMovementState(m_WalkSpeed, "Walk", true, AIMovementState::Walking);
    } else {
        ChangeMovementState(m_RunSpeed, "Run", true, AIMovementState::Running);
    }
}

void EntityMovement::ChangeMovementState(float speed, const std::string& parameter, bool value, AIMovementState state) {
    m_Agent->SetSpeed(speed);
    EntityAnimation* animation = m_Brain->Animation();
    animation->ToggleBool(parameter, value);
    // Walking ends a run, for the others too.
    if (value && parameter == "Walk") {
        animation->ToggleBool("Run", false);
        Tell("Run", false);
    }
    m_MovementState = state;
    Tell(parameter, value);
}

// Actions toggle the bools locally as they please (a chase stands still next
// to its prey); the others hear only the changes of the moving state.
void EntityMovement::Tell(const std::string& parameter, bool value) {
    // Any parameter other than "Walk" is tracked as "Run".
    bool& sent = parameter == "Walk" ? m_SentWalk : m_SentRun;
    if (sent == value) return;
    sent = value;
    m_Brain->PlayMoveAnim(parameter, value);
}

// Changes only the animation, the movement state and what the others are told; the agent keeps its
// destination and speed.
void EntityMovement::StopMoving(const std::string& parameter) {
    EntityAnimation* animation = m_Brain ? m_Brain->Animation() : nullptr;
    if (!animation) return;
    animation->ToggleBool(parameter, false);
    Tell(parameter, false);
    m_MovementState = AIMovementState::Idle;
}

bool EntityMovement::ReachedDestination(bool stop) {
    // Without a usable agent the creature counts as arrived, while an enabled agent off the mesh
    // counts as still on its way.
    if (!IsAgentUsable()) return true;
    if (!m_Agent->isOnNavMesh()) return false;
    // With a stopping distance of 1, a remaining distance of up to 1.05 counts as arrived.
    const bool reached = m_Agent->remainingDistance() <= m_Agent->stoppingDistance() + kArrivalSlack;
    if (reached && stop && m_MovementState != AIMovementState::Idle)
        StopMoving(m_MovementState == AIMovementState::Running ? "Run" : "Walk");
    return reached;
}

} // namespace Emberwild::AI
