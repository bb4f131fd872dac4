/*
 * Turns aim changes into the "Ready" flag and the weapon's attack message into the throw clip and
 * a shake.
 */
#include "game/player/fp/FPSpearAnimator.h"

#include "engine/animation/Animator.h"
#include "game/core/ComponentDelegate.h"
#include "game/player/fp/FPSpear.h"

namespace Emberwild {

bool FPSpearAnimator::InitializeKind() {
    if (!FindWeapon(m_Spear, "Spear")) return false;
    m_Spear->Attack().AddListener(BindTo<void()>(this, &FPSpearAnimator::On_Throw));
    ListenToAim();
    return true;
}

void FPSpearAnimator::ApplyKindFloats() { SetFloat("Throw Speed", m_ThrowSpeed); }

void FPSpearAnimator::OnAim(bool on) {
    if (!m_Animator) return;
    if (!on) m_Animator->Play("Idle", 0, 0.0f);
    m_Animator->SetBool("Ready", on);
}

void FPSpearAnimator::On_Throw() {
    // The spear's throw does not end the aim, so no aim change would clear the flag here.
    if (m_Animator) m_Animator->SetBool("Ready", false);
    SetTrigger("Throw");
    m_ThrowShake.Shake();
}

} // namespace Emberwild
