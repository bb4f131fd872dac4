/*
 * Blends two colors channel by channel, alpha included, with t held within 0..1.
 */
#include "base/math/Color.h"

#include "base/math/Mathf.h"

namespace Engine {

Color Color::Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace Engine
