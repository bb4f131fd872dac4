#include "game/player/fp/FPSpearAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "game/core/ComponentDelegate.h"
#include "game/player/fp/FPSpear.h"

namespace Emberwild {

bool FPSpearAnimator::InitializeKind() {
    m_Spear = GetComponent<FPSpear>();
    if (!m_Spear) {
        Engine::Log::Error("The animator is of type Spear, but no Spear script found on this game object!");
        return false;
    }
    m_Spear->Attack().AddListener(BindTo<void()>(this, &FPSpearAnimator::On_Throw));
    if (PlayerEventHandler* hub = Player()) {
        hub->Aim.AddStartListener(BindTo<void()>(this, 1, [this] { OnAim(true); }));
        hub->Aim.AddStopListener(BindTo<void()>(this, 2, [this] { OnAim(false); }));
    }
    return true;
}

void FPSpearAnimator::ApplyKindFloats() { SetFloat("Throw Speed", m_ThrowSpeed); }

void FPSpearAnimator::OnAim(bool on) {
    if (!m_Object || !m_Object->IsEnabled || !m_Animator) return;
    if (!on) m_Animator->Play("Idle", 0, 0.0f);
    m_Animator->SetBool("Ready", on);
}

void FPSpearAnimator::On_Throw() {
    if (m_Animator) m_Animator->SetBool("Ready", false);
    SetTrigger("Throw");
    m_ThrowShake.Shake();
}

} // namespace Emberwild
