#pragma once
// The game's random source: one seedable stream for the whole process.
// Integer ranges exclude their upper bound, float ranges include both bounds.
#include <cstdint>

#include "base/math/Quaternion.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"

namespace Engine {

class Random {
public:
    static void InitState(std::uint32_t seed);
    // min <= r < max; min when the range is empty; with max < min, max < r <= min.
    static int Range(int min, int max);
    // min <= r <= max (either order).
    static float Range(float min, float max);
    static float value(); // 0 <= r <= 1
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static Quaternion rotation(); // uniform over all rotations

    // The raw 32-bit stream, for callers that build their own distributions.
    static std::uint32_t NextUInt();
};

} // namespace Engine
