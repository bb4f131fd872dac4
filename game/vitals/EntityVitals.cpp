/*
 * Adds two hub listeners to the base vitals: a hard landing becomes a damage request through
 * ChangeHealth, and a loss of Health drives the animator and the scream. Fall damage that is
 * accepted comes back through the second listener.
 */
#include "game/vitals/EntityVitals.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/core/ComponentDelegate.h"

namespace Emberwild {

void EntityVitals::Awake() {
    GenericVitals::Awake();
    EntityEventHandler* hub = Entity();
    if (!hub) return;
    RegisterTryer(*hub);
    hub->Land.AddListener(BindTo<void(float)>(this, &EntityVitals::On_Landed));
    hub->Health.AddChangeListener(BindTo<void()>(this, &EntityVitals::OnChanged_Health));
}

void EntityVitals::On_Landed(float landSpeed) {
    EntityEventHandler* hub = Entity();
    // A copy that mirrors the owner hears its landings too, but the owner's fall is the one that counts.
    if (!hub || landSpeed < m_MinFallSpeed || !IsOwnedLocally()) return;
    // With the default maximum of 15, landing at 7.5 asks for -50, of which the default resistance
    // leaves -45.
    hub->ChangeHealth.Try(HealthEventData(landSpeed / m_MaxFallSpeed * -100.0f, DamageType::Generic));
    m_FallDamageAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 1.0f);
}

void EntityVitals::OnChanged_Health() {
    EntityEventHandler* hub = Entity();
    if (!hub) return;
    const float change = hub->Health.Get() - hub->Health.GetLastValue();
    if (change >= 0.0f) return;
    if (m_Animator) {
        // With m_GetHitMax at 30, a loss of 15 gives 0.5; a loss of 45 gives 1.5, as nothing caps
        // it here.
        m_Animator->SetFloat("Get Hit Amount", std::fabs(change / m_GetHitMax));
        m_Animator->SetTrigger("Get Hit");
    }
    const float now = Engine::Time::time();
    if (now > m_NextTimeCanScream) {
        m_HurtAudio.Play(ItemSelectionMethod::RandomlyButExcludeLast, m_AudioSource.Get(), 1.0f);
        m_NextTimeCanScream = now + m_TimeBetweenScreams;
    }
}

} // namespace Emberwild
