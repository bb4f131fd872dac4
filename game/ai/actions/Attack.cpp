/*
 * Repeats timed swings while turning towards the target that Chase recorded. The action never
 * reports itself done, so it ends through StillValid or from outside. m_NextTimeCanAttack both
 * spaces the swings and holds the action valid between them.
 */
#include "game/ai/actions/Attack.h"

#include "engine/core/Time.h"
#include "game/ai/actions/Definition.h"
#include "game/ai/actions/Turning.h"
#include "game/ai/brain/AIBrain.h"

namespace Emberwild::AI::Actions {

void Attack::OnStart(WorldState&) {
    Define(*this, {.priority = 10,
                   .interruptible = false,
                   .precondition = "Can Attack Player",
                   .preconditionValue = true,
                   .effect = "Is Player Dead",
                   .effectValue = true});
}

bool Attack::CanActivate(WorldState& brain) { return AIBrain::Of(brain).Settings()->Detection().HasTarget(); }

// Chase::CanActivate writes LastChasedTarget, so the target here is the one chosen by the latest
// chase check.
void Attack::Activate(WorldState& brain) { m_Target = AIBrain::Of(brain).Settings()->Detection().LastChasedTarget; }

void Attack::OnUpdate(WorldState& brain) {
    AIBrain& self = AIBrain::Of(brain);
    const float now = Engine::Time::time();
    if (now > m_NextTimeCanAttack) {
        self.Animation()->SetTrigger("Attack");
        m_NextTimeCanAttack = now + m_AttackInterval;
        self.PlayAttackAnim();
    }
    if (m_Target) TurnTowards(self.transform(), m_Target->transform().position());
}

bool Attack::StillValid(WorldState& brain) {
    if (!m_Target) return false;
    AIBrain& self = AIBrain::Of(brain);
    const float distance = Engine::Vector3::Distance(self.transform().position(), m_Target->transform().position());
    // A swing at 10.0 s with a 0.8 s interval keeps the action valid until 10.8 s, even if the
    // player has moved out of reach.
    return (self.Settings()->Detection().HasTarget() && distance < m_MinAttackDistance) ||
           Engine::Time::time() < m_NextTimeCanAttack;
}

} // namespace Emberwild::AI::Actions
