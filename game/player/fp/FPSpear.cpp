/*
 * Throws in two steps: the attack plays the sound, starts the cooldown and notifies listeners, and
 * a coroutine launches the spear later. With the defaults, a throw at 10.0 releases at 10.3 and
 * the next is possible after 11.5.
 */
#include "game/player/fp/FPSpear.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/view/Camera.h"

namespace Emberwild {

bool FPSpear::CanThrow() const { return Engine::Time::time() > m_NextTimeCanThrow; }

bool FPSpear::TryAttackOnce(Engine::Camera& camera) {
    PlayerEventHandler* hub = Player();
    if (!hub || !hub->Aim.Active() || !CanThrow()) return false;
    m_ThrowAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 1.0f);
    StartRoutine(C_ThrowWithDelay(&camera, m_SpawnDelay));
    m_NextTimeCanThrow = Engine::Time::time() + m_MinTimeBetweenThrows;
    m_Attack.Send();
    return true;
}

Engine::Routine FPSpear::C_ThrowWithDelay(Engine::Ref<Engine::Camera> camera, float delay) {
    if (m_SpearPrefab.empty()) {
        Engine::Log::Warning("The spear prefab is not assigned in the inspector!.");
        co_return;
    }
    co_await Engine::WaitForSeconds{delay};
    // The camera may have gone during the wait, so it is checked again.
    if (camera) Launch(*camera, m_SpearPrefab, {});
}

} // namespace Emberwild
