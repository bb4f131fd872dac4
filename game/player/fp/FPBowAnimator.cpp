#include "game/player/fp/FPBowAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "game/core/ComponentDelegate.h"
#include "game/player/fp/FPBow.h"

namespace Emberwild {

bool FPBowAnimator::InitializeKind() {
    m_Bow = GetComponent<FPBow>();
    if (!m_Bow) {
        Engine::Log::Error("The animator is of type Bow, but no Bow script found on this game object!");
        return false;
    }
    m_Bow->Attack().AddListener(BindTo<void()>(this, &FPBowAnimator::On_Release));
    if (PlayerEventHandler* hub = Player()) {
        hub->Aim.AddStartListener(BindTo<void()>(this, 1, [this] { OnAim(true); }));
        hub->Aim.AddStopListener(BindTo<void()>(this, 2, [this] { OnAim(false); }));
    }
    return true;
}

void FPBowAnimator::ApplyKindFloats() { SetFloat("Release Speed", m_ReleaseSpeed); }

void FPBowAnimator::OnAim(bool on) {
    if (m_Object && m_Object->IsEnabled && m_Animator) m_Animator->SetBool("Aim", on);
}

void FPBowAnimator::On_Release() {
    if (m_Animator) m_Animator->SetBool("Aim", false);
    SetTrigger("Release");
    m_ReleaseShake.Shake();
}

} // namespace Emberwild
