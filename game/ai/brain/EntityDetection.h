#pragma once
// A creature's sight of players. Every m_TargetSearchDelay seconds one
// sphere overlap on m_SpotMask finds the players within m_ViewRadius; those
// inside the view cone with a clear line from the eyes are visible, and a
// player once seen stays a target while inside the radius, even unseen.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Emberwild::AI {

class AIBrain;

class EntityDetection {
public:
    float m_TargetSearchDelay = 0.25f; // seconds between searches; 0 never searches
    Engine::Ref<Engine::Transform> m_Eyes;
    int m_ViewAngle = 120;  // degrees, the whole cone
    int m_ViewRadius = 3;   // metres
    int m_HearRange = 50;   // metres, for gunshots
    int m_SpotMask = 0;     // layers the players are on
    int m_ObstacleMask = 0; // layers that block sight
    Engine::Ref<Engine::GameObject> LastChasedTarget;

    void Initialize(Engine::Transform& transform);
    void Update(AIBrain& brain);

    bool HasTarget() const { return !m_StillInRangeTargets.empty(); }
    bool HasVisibleTarget() const { return !m_VisibleTargets.empty(); }
    // A uniformly drawn still-in-range target, or null when it is gone.
    Engine::Transform* GetRandomTarget() const;

    const std::vector<Engine::Ref<Engine::GameObject>>& VisibleTargets() const { return m_VisibleTargets; }
    const std::vector<Engine::Ref<Engine::GameObject>>& StillInRangeTargets() const { return m_StillInRangeTargets; }
    int ViewRadius() const { return m_ViewRadius; }
    int ViewAngle() const { return m_ViewAngle; }
    int HearRange() const { return m_HearRange; }
    long long Searches() const { return m_Searches; }

    // One search now (Update calls it when the delay has run out).
    void Search();

private:
    std::vector<Engine::Ref<Engine::GameObject>> GetVisibleTargets(const std::vector<Engine::GameObject*>& near) const;
    void GetTargetsStillInRange(const std::vector<Engine::GameObject*>& near);
    bool Sees(const Engine::GameObject& player) const;

    std::vector<Engine::Ref<Engine::GameObject>> m_VisibleTargets;
    std::vector<Engine::Ref<Engine::GameObject>> m_StillInRangeTargets;
    Engine::Ref<Engine::Transform> m_Transform;
    float m_LastTargetFindTime = -1e9f;
    long long m_Searches = 0;
};

} // namespace Emberwild::AI
