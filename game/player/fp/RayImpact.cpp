/*
 * Scales the damage or impulse maximum by one shared distance curve.
 */
#include "game/player/fp/RayImpact.h"

#include <algorithm>
#include <cmath>

namespace Emberwild {

float RayImpact::GetDamageAtDistance(float distance, float maxDistance) const {
    return ApplyCurveToValue(m_MaxDamage, distance, maxDistance);
}

float RayImpact::GetImpulseAtDistance(float distance, float maxDistance) const {
    return ApplyCurveToValue(m_MaxImpulse, distance, maxDistance);
}

float RayImpact::ApplyCurveToValue(float value, float distance, float maxDistance) const {
    const float length = std::fabs(maxDistance);
    // Written as a negation so that a NaN length also returns 0.
    if (!(length > 0.0f) || !std::isfinite(distance)) return 0.0f;
    // With the defaults, a hit at 8 of 10 reads the curve at 0.8 and gives 15 x 0.5 = 7.5.
    return value * m_DistanceCurve.Evaluate(std::clamp(distance, 0.0f, length) / length);
}

} // namespace Emberwild
