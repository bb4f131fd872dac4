/*
 * Plays the string's sound when an aim is accepted and looses one arrow per attack through the
 * base class's Launch. The base check comes before the sound, so a refused aim stays silent.
 */
#include "game/player/fp/FPBow.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Emberwild {

bool FPBow::OnTryStart_Aim() {
    if (!IsEnabled) return true;
    if (!FPProjectileWeapon::OnTryStart_Aim()) return false;
    m_StretchAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 1.0f);
    return true;
}

bool FPBow::TryAttackOnce(Engine::Camera& camera) {
    PlayerEventHandler* hub = Player();
    const float now = Engine::Time::time();
    if (!hub || !hub->Aim.Active() || now < m_NextTimeCanShoot) return false;
    m_ReleaseAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 1.0f);
    SpawnArrow(camera);
    // At the default of 1 second, an arrow loosed at 10.0 bars the next until 11.0, even if the
    // player has aimed again by then.
    m_NextTimeCanShoot = now + m_MinTimeBetweenShots;
    hub->Aim.ForceStop();
    m_Attack.Send();
    return true;
}

void FPBow::SpawnArrow(Engine::Camera& camera) {
    Launch(camera, m_ArrowPrefab,
           "[" + gameObject().name() + ".FPBow] - No arrow prefab assigned in the inspector! Please assign one.");
}

} // namespace Emberwild
