/*
 * Plays a weapon's shot sound and muzzle flash, and hides a part of it for a time.
 */
#include "game/multiplayer/WeaponBase.h"

#include "engine/audio/AudioSource.h"
#include "engine/view/ParticleSystem.h"

namespace Emberwild {

void WeaponBase::ShotEffects() {
    if (m_AudioSource) m_FireAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 1.0f);
    if (m_MuzzleFlash) m_MuzzleFlash->Play(true);
}

void WeaponBase::HideFor(float seconds, std::function<void(bool)> show) {
    show(false);
    // Ends the earlier wait: with half-second waits begun at 0 and 0.3, the part returns at 0.8,
    // not 0.5.
    StopRoutine(m_Showing);
    m_Showing = StartRoutine(ShowLater(seconds, std::move(show)));
}

Engine::Routine WeaponBase::ShowLater(float seconds, std::function<void(bool)> show) {
    co_await Engine::WaitForSeconds{seconds};
    show(true);
}

} // namespace Emberwild
