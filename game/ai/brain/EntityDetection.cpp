/*
 * Finds players by a timed physics search and keeps two lists: those visible in the latest search,
 * and those seen at some time and still within the radius. Search gathers the nearby objects once,
 * rebuilds the visible list from them and then updates the in-range list, which needs the fresh
 * visible one. Update publishes the in-range result as "Player in sight", so that belief also
 * holds for a player who has slipped out of view.
 */
#include "game/ai/brain/EntityDetection.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/util/Random.h"
#include "game/ai/brain/AIBrain.h"
#include "game/core/PlayerEventHandler.h"

namespace Emberwild::AI {
namespace {

bool Contains(const std::vector<Engine::Ref<Engine::GameObject>>& list, const Engine::GameObject* object) {
    return std::any_of(list.begin(), list.end(), [&](const auto& ref) { return ref.Get() == object; });
}

} // namespace

void EntityDetection::Initialize(Engine::Transform& transform) {
    m_Transform = &transform;
    if (!m_Eyes) m_Eyes = &transform;
}

void EntityDetection::Update(AIBrain& brain) {
    if (m_TargetSearchDelay == 0.0f) return;
    const float now = Engine::Time::time();
    // The last search time starts at -1e9, so with an ordinary delay the first Update searches at
    // once.
    if (now - m_LastTargetFindTime < m_TargetSearchDelay) return;
    m_LastTargetFindTime = now;
    Search();
    // Written only here, after a timed search; calling Search directly changes the lists but not
    // this belief.
    StateData::OverrideValue("Player in sight", HasTarget(), brain.State());
}

void EntityDetection::Search() {
    if (!m_Transform) return;
    ++m_Searches;
    // One overlap serves both lists: the players within the radius.
    std::vector<Engine::GameObject*> near;
    for (Engine::Collider* collider :
         Engine::Physics::OverlapSphere(m_Transform->position(), static_cast<float>(m_ViewRadius), m_SpotMask)) {
        Engine::GameObject* object = &collider->gameObject();
        // An object with several colliders in the sphere is returned once for each, but must be
        // tested only once.
        if (std::find(near.begin(), near.end(), object) == near.end()) near.push_back(object);
    }
    m_VisibleTargets = GetVisibleTargets(near);
    GetTargetsStillInRange(near);
}

std::vector<Engine::Ref<Engine::GameObject>>
EntityDetection::GetVisibleTargets(const std::vector<Engine::GameObject*>& near) const {
    std::vector<Engine::Ref<Engine::GameObject>> visible;
    for (Engine::GameObject* object : near) {
        const auto* player = object->GetComponent<PlayerEventHandler>();
        // Dead players are no targets.
        if (player && player->Health.Get() > 0.0f && Sees(*object)) visible.emplace_back(object);
    }
    return visible;
}

bool EntityDetection::Sees(const Engine::GameObject& player) const {
    const Engine::Transform& eyes = m_Eyes ? *m_Eyes : *m_Transform;
    // Both the angle and the ray are measured to a point one metre above the player's position.
    const Engine::Vector3 aim = player.transform().position() + Engine::Vector3{0, 1, 0};
    const Engine::Vector3 offset = aim - eyes.position();
    const float distance = offset.Magnitude();
    // Eyes almost on the aim point give no usable direction; the zero vector avoids dividing by
    // nearly zero.
    const Engine::Vector3 direction = distance < 1e-5f ? Engine::Vector3::Zero() : offset / distance;
    // The angle is measured from the forward axis, so the cone is halved: 120 allows less than 60
    // degrees to each side. The integer division drops an odd degree, so 125 allows less than 62.
    // Because the comparison is negated, an angle that is not a number counts as unseen.
    if (!(Engine::Vector3::Angle(eyes.forward(), direction) < static_cast<float>(m_ViewAngle / 2))) return false;
    return !Engine::Physics::Raycast(eyes.position(), direction, distance, m_ObstacleMask);
}

void EntityDetection::GetTargetsStillInRange(const std::vector<Engine::GameObject*>& near) {
    for (Engine::GameObject* object : near)
        if (Contains(m_VisibleTargets, object) && !Contains(m_StillInRangeTargets, object))
            m_StillInRangeTargets.emplace_back(object);
    // A target whose Ref yields null is dropped too, since the list of nearby objects holds only
    // addresses of found ones.
    std::erase_if(m_StillInRangeTargets, [&](const Engine::Ref<Engine::GameObject>& target) {
        return std::find(near.begin(), near.end(), target.Get()) == near.end();
    });
}

Engine::Transform* EntityDetection::GetRandomTarget() const {
    if (m_StillInRangeTargets.empty()) return nullptr;
    const int index = Engine::Random::Range(0, static_cast<int>(m_StillInRangeTargets.size()));
    Engine::GameObject* target = m_StillInRangeTargets[static_cast<std::size_t>(index)].Get();
    return target ? &target->transform() : nullptr;
}

} // namespace Emberwild::AI
