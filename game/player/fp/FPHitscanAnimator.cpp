#include "game/player/fp/FPHitscanAnimator.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/util/Random.h"
#include "game/core/ComponentDelegate.h"
#include "game/player/fp/FPHitscan.h"

namespace Emberwild {

bool FPHitscanAnimator::InitializeKind() {
    m_Hitscan = GetComponent<FPHitscan>();
    if (!m_Hitscan) {
        Engine::Log::Error("The animator is of type Hitscan, but no Hitscan script found on this game object!");
        return false;
    }
    m_Hitscan->Attack().AddListener(BindTo<void()>(this, &FPHitscanAnimator::On_Fire));
    if (PlayerEventHandler* hub = Player()) {
        hub->Aim.AddStartListener(BindTo<void()>(this, 1, [this] { OnAim(true); }));
        hub->Aim.AddStopListener(BindTo<void()>(this, 2, [this] { OnAim(false); }));
    }
    return true;
}

void FPHitscanAnimator::ApplyKindFloats() { SetFloat("Fire Speed", m_FireSpeed); }

void FPHitscanAnimator::OnAim(bool on) {
    if (m_Object && m_Object->IsEnabled && m_Animator) m_Animator->Play(on ? "Hold Pose" : "Idle", 0, 0.0f);
}

// A count below one still fires the first variant.
void FPHitscanAnimator::On_Fire() {
    const int types = std::max(m_FireTypesCount, 1);
    SetFloat("Fire Type", static_cast<float>(Engine::Random::Range(0, types)));
    SetTrigger("Fire");
    m_FireShake.Shake();
}

} // namespace Emberwild
