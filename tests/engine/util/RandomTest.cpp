/*
 * Tests the random helpers statistically, with fixed seeds so that a result repeats from run to
 * run. The generator state is shared and static, so each test seeds it before drawing.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/util/Random.h"

using namespace Engine;

TEST(Random, IntegerRangesExcludeTheUpperBound) {
    Random::InitState(7);
    struct Case {
        int min, max, lo, hi;
    };
    // Equal bounds return that bound. With reversed bounds the second one is still the excluded
    // end, so (3, 0) gives 1 to 3.
    const Case cases[] = {{0, 3, 0, 2}, {-2, 2, -2, 1}, {5, 6, 5, 5}, {4, 4, 4, 4}, {3, 0, 1, 3}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(c.min, c.max));
        EXPECT_EQ(*seen.begin(), c.lo) << c.min << ".." << c.max;
        EXPECT_EQ(*seen.rbegin(), c.hi) << c.min << ".." << c.max;
        // Together with both extremes, the count proves that no value between them is skipped.
        EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1);
    }
}

TEST(Random, FloatRangesStayWithinBothBoundsAndAreSeedable) {
    Random::InitState(11);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        float r = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(r, -1.5f);
        ASSERT_LE(r, 2.5f);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    // About 50 of the 20000 draws should fall in the last 0.01 at each end of a range 4 wide.
    EXPECT_LT(lo, -1.49f);
    EXPECT_GT(hi, 2.49f);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);

    Random::InitState(99);
    const float a = Random::value();
    const int b = Random::Range(0, 1000);
    Random::InitState(99);
    // Repeating the same calls in the same order after reseeding must give the same results, with
    // floats and integers mixed.
    EXPECT_EQ(Random::value(), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
}

TEST(Random, PointsAndRotations) {
    Random::InitState(3);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LE(Random::insideUnitSphere().Magnitude(), 1.0f + 1e-6f);
        EXPECT_LE(Random::insideUnitCircle().Magnitude(), 1.0f + 1e-6f);
        EXPECT_NEAR(Random::onUnitSphere().Magnitude(), 1.0f, 1e-4f);
        Quaternion q = Random::rotation();
        // A quaternion is a pure rotation only at unit length, so its squared length must be 1.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-4f);
    }
}
