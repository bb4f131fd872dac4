#pragma once
// Damage and push of a ray hit, falling off with distance along a curve of
// the distance's share of the ray's length.
#include "engine/util/AnimationCurve.h"

namespace Emberwild {

class RayImpact {
public:
    float m_MaxDamage = 15.0f;
    float m_MaxImpulse = 15.0f;
    Engine::AnimationCurve m_DistanceCurve{{{0.0f, 1.0f}, {0.8f, 0.5f}, {1.0f, 0.0f}}};

    float GetDamageAtDistance(float distance, float maxDistance) const;
    float GetImpulseAtDistance(float distance, float maxDistance) const;
    // value x curve(clamp(distance, 0, |max|) / |max|); a ray of no length
    // gives nothing rather than a division by zero.
    float ApplyCurveToValue(float value, float distance, float maxDistance) const;
};

} // namespace Emberwild
