#pragma once
// Swings at the chased player every m_AttackInterval while it stays close;
// the attack animation deals the hit (AISettings::OnAnimationDamage).
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ai/planner/Action.h"

namespace Emberwild::AI::Actions {

class Attack : public Action {
public:
    float m_MinAttackDistance = 1.5f; // metres
    float m_AttackInterval = 0.8f;    // seconds between swings

    void OnStart(WorldState& brain) override;
    bool CanActivate(WorldState& brain) override;
    void Activate(WorldState& brain) override;
    void OnUpdate(WorldState& brain) override;
    bool StillValid(WorldState& brain) override;
    bool IsDone(WorldState&) override { return false; }
    std::unique_ptr<Action> Clone() const override { return std::make_unique<Attack>(*this); }

private:
    Engine::Ref<Engine::GameObject> m_Target;
    float m_NextTimeCanAttack = 0.0f;
};

} // namespace Emberwild::AI::Actions
