/*
 * Splits the light between a fade routine, started by Toggle, and the flicker in Update, which
 * waits until the fade has ended with the target on.
 */
#include "game/world/Firelight.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/world/LightFade.h"

namespace Emberwild {

void Firelight::Toggle(bool toggle) {
    m_TargetState = toggle;
    // A fade still running is stopped first, or two routines would step the same light; the new
    // one sets and later clears m_IsInTransition.
    StopAllRoutines();
    StartRoutine(Fade());
}

Engine::Routine Firelight::Fade() {
    m_IsInTransition = true;
    for (float passed = 0.0f; passed < m_ToggleDuration && m_Light; passed += Engine::Time::deltaTime()) {
        LightFade::Step(*m_Light, m_TargetState, m_LightIntensity, m_LightRange, m_ToggleDuration,
                        Engine::Time::deltaTime());
        co_await Engine::NextFrame{};
    }
    m_IsInTransition = false;
}

void Firelight::Update() {
    if (!m_Light || !m_TargetState || m_IsInTransition) return;
    const float now = Engine::Time::time();
    m_Light->intensity = LightFade::Flicker(m_LightIntensity, m_IntensityNoise, now);
}

} // namespace Emberwild
