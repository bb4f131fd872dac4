/*
 * Blending and length limits for 2D vectors. A vector no longer than 1e-5 normalises to a default
 * Vector2 instead of being divided by a near-zero length.
 */
#include "base/math/Vector2.h"

#include "base/math/Mathf.h"

namespace Engine {

Vector2 Vector2::Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vector2{};
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    float sq = v.SqrMagnitude();
    if (sq > maxLength * maxLength) return v.Normalized() * maxLength;
    return v;
}

} // namespace Engine
