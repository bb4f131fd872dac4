/*
 * Samples a grid of points, including negative coordinates, to check the range, smoothness and
 * spread of the noise.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/util/Noise.h"

using Engine::Noise;

TEST(Noise, StaysInUnitRangeIsSmoothAndVaries) {
    // The extremes start reversed so that samples replace them.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) {
            const float x = i * 0.173f - 17.0f, y = j * 0.131f + 1000.0f;
            const float n = Noise::Perlin(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            EXPECT_LT(std::fabs(Noise::Perlin(x + 0.001f, y) - n), 0.01f);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
    // Gradient noise is zero at whole coordinates, which maps to the middle of the range.
    EXPECT_FLOAT_EQ(Noise::Perlin(3.0f, 4.0f), 0.5f);
    EXPECT_EQ(Noise::Perlin(1.37f, 2.71f), Noise::Perlin(1.37f, 2.71f));
}
