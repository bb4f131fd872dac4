/*
 * Picks the clip from the flag the weapon sends as a swing starts, so the choice stands even if
 * the target has moved by the time the blow lands.
 */
#include "game/player/fp/FPMeleeAnimator.h"

#include "game/core/ComponentDelegate.h"
#include "game/player/fp/FPMelee.h"

namespace Emberwild {

bool FPMeleeAnimator::InitializeKind() {
    if (!FindWeapon(m_Melee, "Melee")) return false;
    m_Melee->MeleeAttack().AddListener(BindTo<void(bool)>(this, &FPMeleeAnimator::On_MeleeAttack));
    return true;
}

void FPMeleeAnimator::ApplyKindFloats() {
    SetFloat("Miss Speed", m_MissSpeed);
    SetFloat("Hit Speed", m_HitSpeed);
}

void FPMeleeAnimator::On_MeleeAttack(bool hits) { SetTrigger(hits ? "Hit" : "Miss"); }

} // namespace Emberwild
