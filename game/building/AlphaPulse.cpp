/*
 * Swings one alpha between two bounds in timed half pulses: StartPulse picks the direction from
 * the present alpha, and UpdatePulse moves it and ends the half, so calling both every frame keeps
 * it swinging.
 */
#include "game/building/AlphaPulse.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Emberwild::Building {

AlphaPulse::AlphaPulse(Engine::Color color, float min, float max)
    : m_PulseMin(min), m_PulseMax(max), m_ToPulse(color) {}

void AlphaPulse::StartPulse(float duration) {
    if (m_StartTime != 0.0f || m_IsLerping) return;
    m_LerpDuration = duration;
    // Game time 0 would read as "not started": a pulse begun on the very
    // first frame still counts as begun.
    m_StartTime = std::max(static_cast<float>(Engine::Time::time()), 1e-6f);
    m_IsLerping = true;
    // With bounds 0.4 and 0.9, an alpha of 1 heads down to 0.4 and the next start heads up.
    // Strictly between the bounds the earlier direction stays.
    if (m_ToPulse.a >= m_PulseMax)
        m_PulsingAtMax = false;
    else if (m_ToPulse.a <= m_PulseMin)
        m_PulsingAtMax = true;
}

float AlphaPulse::UpdatePulse() {
    if (!m_IsLerping) return 0.0f;
    const float elapsed = static_cast<float>(Engine::Time::time()) - m_StartTime;
    const float t = m_LerpDuration > 0.0f ? std::clamp(elapsed / m_LerpDuration, 0.0f, 1.0f) : 1.0f;
    const float target = m_PulsingAtMax ? m_PulseMax : m_PulseMin;
    // Assigning the exact target at the end is what lets the bound tests in StartPulse turn the
    // direction.
    m_ToPulse.a = t >= 1.0f ? target : m_ToPulse.a + (target - m_ToPulse.a) * t;
    if (t >= 1.0f) StopPulse();
    return m_ToPulse.a;
}

void AlphaPulse::StopPulse() {
    m_StartTime = 0.0f;
    m_IsLerping = false;
}

} // namespace Emberwild::Building
