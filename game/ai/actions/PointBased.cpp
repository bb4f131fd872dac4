/*
 * Builds a list of positions once in OnStart and then steers the creature to the one at
 * m_CurrentIndex. Activate picks another index and starts moving, OnUpdate repeats the order, and
 * IsDone reports the arrival. An empty list makes CanActivate refuse the action. Derived actions
 * share the list and the index and can replace single steps.
 */
#include "game/ai/actions/PointBased.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/util/Random.h"
#include "game/ai/brain/AIBrain.h"

namespace Emberwild::AI::Actions {

void PointBased::OnStart(WorldState& brain) {
    // Starting again replaces the old points instead of adding to them.
    m_PointPositions.clear();
    m_CurrentIndex = 0;
    if (m_UsePredefinedPoints) {
        for (Engine::GameObject* point : Engine::GameObject::FindGameObjectsWithTag(m_PointTag))
            m_PointPositions.push_back(point->transform().position());
        if (m_PointPositions.empty()) Engine::Log::Error("No waypoints with tag " + m_PointTag + " have been setup");
        return;
    }
    FindRandomPoints(AIBrain::Of(brain).transform().position());
    if (m_PointPositions.empty())
        Engine::Log::Warning("No points on the navigation mesh near " + brain.ObjectName() + "; it stays where it is");
}

void PointBased::FindRandomPoints(Engine::Vector3 around) {
    const Engine::NavigationSystem* nav = Engine::NavigationSystem::Current();
    const auto radius = static_cast<float>(m_PointMaxRadius);
    for (int i = 0; i < m_PointAmount; ++i) {
        const Engine::Vector3 offset = Engine::Random::insideUnitSphere() * radius;
        // Only x and z of the random offset are used; the height stays the creature's until the
        // mesh corrects it.
        Engine::Vector3 point{around.x + offset.x, around.y, around.z + offset.z};
        if (!m_PointPositions.empty()) {
            const float d = Engine::Vector3::Distance(m_PointPositions.back(), point);
            // A point less than 5 m from the previous one is shifted by that distance on both
            // axes: after (0, 0, 0), a draw of (3, 0, 0) becomes (6, 0, 3).
            if (d < 5.0f) point = {point.x + d, point.y, point.z + d};
        }
        // On hills the creature's height misses the ground: the mesh point below or above it is the goal.
        if (nav) {
            const auto onMesh = nav->SamplePosition(point, radius);
            // The draw is not repeated, so the list can end up shorter than m_PointAmount.
            if (!onMesh) continue;
            point = *onMesh;
        }
        m_PointPositions.push_back(point);
    }
}

void PointBased::ChooseNextPoint() {
    const int count = static_cast<int>(m_PointPositions.size());
    // With a single point the loop below would never find a different index.
    if (count <= 1) {
        m_CurrentIndex = 0;
        return;
    }
    int next = m_CurrentIndex;
    // Random draws repeat until the index changes. In sequence, index 3 of 4 points gives (3 + 1)
    // % 4 = 0 and starts over.
    while (next == m_CurrentIndex)
        next =
            m_PointSequence == PointOrder::Sequenced ? (m_CurrentIndex + 1) % count : Engine::Random::Range(0, count);
    m_CurrentIndex = next;
}

bool PointBased::CanActivate(WorldState&) { return !m_PointPositions.empty(); }

void PointBased::MoveToCurrent(WorldState& brain) {
    // CurrentPoint indexes the list unchecked, so an empty list must stop here.
    if (m_PointPositions.empty()) return;
    AIBrain::Of(brain).Settings()->Movement().MoveTo(CurrentPoint(), m_IsUrgent);
}

void PointBased::Activate(WorldState& brain) {
    ChooseNextPoint();
    MoveToCurrent(brain);
}

void PointBased::OnUpdate(WorldState& brain) { MoveToCurrent(brain); }

bool PointBased::IsDone(WorldState& brain) {
    return AIBrain::Of(brain).Settings()->Movement().ReachedDestination(true);
}

void PointBased::OnDeactivation(WorldState& brain) {
    AIBrain::Of(brain).Settings()->Movement().StopMoving(m_IsUrgent ? "Run" : "Walk");
}

} // namespace Emberwild::AI::Actions
