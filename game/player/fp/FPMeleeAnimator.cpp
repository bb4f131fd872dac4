#include "game/player/fp/FPMeleeAnimator.h"

#include "engine/core/Log.h"
#include "game/core/ComponentDelegate.h"
#include "game/player/fp/FPMelee.h"

namespace Emberwild {

bool FPMeleeAnimator::InitializeKind() {
    m_Melee = GetComponent<FPMelee>();
    if (!m_Melee) {
        Engine::Log::Error("The animator is of type Melee, but no Melee script found on this game object!");
        return false;
    }
    m_Melee->MeleeAttack().AddListener(BindTo<void(bool)>(this, &FPMeleeAnimator::On_MeleeAttack));
    return true;
}

void FPMeleeAnimator::ApplyKindFloats() {
    SetFloat("Miss Speed", m_MissSpeed);
    SetFloat("Hit Speed", m_HitSpeed);
}

void FPMeleeAnimator::On_MeleeAttack(bool hits) { SetTrigger(hits ? "Hit" : "Miss"); }

} // namespace Emberwild
