#include "game/multiplayer/WeaponBase.h"

#include "engine/audio/AudioSource.h"
#include "engine/view/ParticleSystem.h"

namespace Emberwild {

void WeaponBase::ShotEffects() {
    if (m_AudioSource) m_FireAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 1.0f);
    if (m_MuzzleFlash) m_MuzzleFlash->Play(true);
}

} // namespace Emberwild
