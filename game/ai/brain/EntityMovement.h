#pragma once
// A creature's legs: moves its navigation agent at walking or running speed
// and keeps the animator's "Walk"/"Run" bools and the other devices in step.
// The movement state changes (and is told to the others) only when it
// differs, since the brain asks for the same move every frame.
#include <string>

#include "base/math/Vector3.h"
#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/ai/brain/AIMovementState.h"

namespace Emberwild::AI {

class AIBrain;

class EntityMovement {
public:
    static constexpr float kArrivalSlack = 0.05f; // metres a resting agent may lie beyond its stopping distance

    float m_WalkSpeed = 1.8f; // metres per second
    float m_RunSpeed = 6.0f;  // metres per second

    void Initialize(AIBrain& brain);
    // Pulls the agent's simulated position back when it ran ahead of the object.
    void Update(Engine::Transform& transform);
    void MoveTo(Engine::Vector3 destination, bool run);
    bool ReachedDestination(bool stop);
    bool EnsureOnNavMesh(float maxDistance);
    bool IsAgentUsable() const;
    // Ends walking or running (the given bool off, locally and for the others).
    void StopMoving(const std::string& parameter);

    Engine::Vector3 CurrentDestination() const { return m_CurrentDestination; }
    AIMovementState MovementState() const { return m_MovementState; }
    Engine::NavMeshAgent* Agent() const { return m_Agent.Get(); }

private:
    void ChangeMovementState(float speed, const std::string& parameter, bool value, AIMovementState state);
    void Tell(const std::string& parameter, bool value);

    Engine::Vector3 m_CurrentDestination;
    AIMovementState m_MovementState = AIMovementState::Idle;
    Engine::Ref<AIBrain> m_Brain;
    Engine::Ref<Engine::NavMeshAgent> m_Agent;
    bool m_SentWalk = false; // what the other devices were last told
    bool m_SentRun = false;
};

} // namespace Emberwild::AI
