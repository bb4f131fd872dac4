/*
 * Fades the torch's light and sound with a single coroutine and flickers the light outside fades.
 * Drawing and holstering stop the running fade before starting their own, so two never pull at the
 * light together.
 */
#include "game/player/fp/FPTorch.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/view/Light.h"
#include "engine/view/ParticleSystem.h"
#include "game/core/AudioUtils.h"
#include "game/core/GameController.h"
#include "game/world/LightFade.h"

namespace Emberwild {

void FPTorch::Start() {
    if (!m_Light) return;
    m_Light->intensity = m_LightIntensity;
    m_Light->range = m_LightRange;
}

void FPTorch::On_Draw(std::shared_ptr<SavableItem> correspondingItem) {
    FPObject::On_Draw(std::move(correspondingItem));
    StopAllRoutines();
    if (gameObject().activeInHierarchy()) StartRoutine(C_Toggle(true));
}

// The base part runs even on an inactive object, so the item is let go though no fade can start.
void FPTorch::On_Holster() {
    FPObject::On_Holster();
    if (!gameObject().activeInHierarchy()) return;
    StopAllRoutines();
    StartRoutine(C_Toggle(false));
}

Engine::Routine FPTorch::C_Toggle(bool on) {
    m_IsInTransition = true;
    if (m_MainSystem) on ? m_MainSystem->Play(true) : m_MainSystem->Stop(true);
    // The floor keeps the volume rate below finite for a zero duration; the default 0.5 s gives a
    // rate of 2.
    const float duration = std::max(m_LightDrawDuration, 1e-4f);
    if (on && m_AudioSource && !m_AudioSource->isPlaying()) m_AudioSource->Play();
    if (m_AudioSource && GameController::Audio)
        GameController::Audio->LerpVolumeOverTime(m_AudioSource.Get(), on ? m_Volume : 0.0f, 1.0f / duration);
    for (const float end = Engine::Time::time() + m_LightDrawDuration; Engine::Time::time() < end;) {
        if (m_Light) LightFade::Step(*m_Light, on, m_LightIntensity, m_LightRange, duration, Engine::Time::deltaTime());
        co_await Engine::NextFrame{};
    }
    m_IsInTransition = false;
}

void FPTorch::Update() {
    // A fade steps the intensity itself, and flickering now would overwrite it.
    if (m_IsInTransition || !m_Light) return;
    const float now = Engine::Time::time();
    m_Light->intensity = LightFade::Flicker(m_LightIntensity, m_IntensityNoise, now);
}

} // namespace Emberwild
