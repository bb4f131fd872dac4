/*
 * Turns a phase, m_Time, into a sway offset. CalculateBob returns the pose at the current phase
 * and then moves the phase on with the walking speed, while Cooldown first eases it towards a rest
 * pose and returns the result.
 */
#include "game/player/TrigonometricBob.h"

#include <cmath>

#include "base/math/Mathf.h"

using namespace Engine;

namespace Emberwild {

Vector3 TrigonometricBob::At(float t) {
    m_Vector.x = m_AmountX * std::sin(2.0f * Mathf::PI * t * HORIZONTAL_SPEED);
    m_Vector.y = m_AmountY * (1.0f - std::cos(2.0f * Mathf::PI * t * VERTICAL_SPEED));
    return m_Vector;
}

Vector3 TrigonometricBob::CalculateBob(float moveSpeed, float deltaTime) {
    if (!m_Enabled) return Vector3::Zero();
    const float t = m_Time;
    const Vector3 out = At(t);
    const float next = t + m_Curve.Evaluate(t) * m_Speed * moveSpeed * deltaTime;
    // Keeps the fraction alone: 0.98 plus a step of 0.05 goes on at 0.03, the same point of the
    // next cycle.
    m_Time = Mathf::Clamp01(next - std::floor(next));
    return out;
}

Vector3 TrigonometricBob::Cooldown(float deltaTime) {
    if (!m_Enabled) return Vector3::Zero();
    const float t = m_Time;
    const float target = GetBestCooldownValue(t);
    // The clamp stops a long frame from overshooting; at speed 5, a frame of 0.1 s covers half the
    // remaining way.
    m_Time = t + (target - t) * Mathf::Clamp01(m_CooldownSpeed * deltaTime);
    return At(m_Time);
}

// The nearest rest pose ahead: the vertical dip is at rest at 0, 0.5 and 1.
float TrigonometricBob::GetBestCooldownValue(float time) {
    if ((time > 0.25f && time < 0.5f) || (time > 0.5f && time < 0.75f)) return 0.5f;
    if (time > 0.75f) return 1.0f;
    return 0.0f;
}

} // namespace Emberwild
