/*
 * Passes the player's aim and the bow's attack on to the animator; the attack message arrives
 * after the arrow has been launched.
 */
#include "game/player/fp/FPBowAnimator.h"

#include "engine/animation/Animator.h"
#include "game/core/ComponentDelegate.h"
#include "game/player/fp/FPBow.h"

namespace Emberwild {

bool FPBowAnimator::InitializeKind() {
    if (!FindWeapon(m_Bow, "Bow")) return false;
    m_Bow->Attack().AddListener(BindTo<void()>(this, &FPBowAnimator::On_Release));
    ListenToAim();
    return true;
}

void FPBowAnimator::ApplyKindFloats() { SetFloat("Release Speed", m_ReleaseSpeed); }

void FPBowAnimator::OnAim(bool on) {
    if (m_Animator) m_Animator->SetBool("Aim", on);
}

void FPBowAnimator::On_Release() {
    // FPBow ends the aim before it sends the attack; clearing the flag here too keeps the release
    // independent of that order.
    if (m_Animator) m_Animator->SetBool("Aim", false);
    SetTrigger("Release");
    m_ReleaseShake.Shake();
}

} // namespace Emberwild
