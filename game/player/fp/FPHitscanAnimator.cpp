/*
 * Answers the gun's attack message with a fire clip and a camera shake, and switches pose with the
 * aim. The weapon is looked up first, since without it there is nothing to subscribe to.
 */
#include "game/player/fp/FPHitscanAnimator.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/util/Random.h"
#include "game/core/ComponentDelegate.h"
#include "game/player/fp/FPHitscan.h"

namespace Emberwild {

bool FPHitscanAnimator::InitializeKind() {
    if (!FindWeapon(m_Hitscan, "Hitscan")) return false;
    m_Hitscan->Attack().AddListener(BindTo<void()>(this, &FPHitscanAnimator::On_Fire));
    ListenToAim();
    return true;
}

void FPHitscanAnimator::ApplyKindFloats() { SetFloat("Fire Speed", m_FireSpeed); }

void FPHitscanAnimator::OnAim(bool on) {
    // Jumps to the start of the state on layer 0 instead of setting a parameter, cutting off the
    // clip that was playing.
    if (m_Animator) m_Animator->Play(on ? "Hold Pose" : "Idle", 0, 0.0f);
}

// A count below one still fires the first variant.
void FPHitscanAnimator::On_Fire() {
    const int types = std::max(m_FireTypesCount, 1);
    // Three types give 0, 1 or 2. The variant is set before the trigger so that the clip starts
    // with the new value.
    SetFloat("Fire Type", static_cast<float>(Engine::Random::Range(0, types)));
    SetTrigger("Fire");
    m_FireShake.Shake();
}

} // namespace Emberwild
