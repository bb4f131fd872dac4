/*
 * Compares curve and gradient sampling with values worked out by hand. Both look up the keys
 * around a time and blend between them, and both hold the end values outside the keyed range
 * unless a wrap mode says otherwise.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/util/AnimationCurve.h"
#include "engine/util/Gradient.h"

using namespace Engine;

TEST(AnimationCurve, HermiteAgainstHandComputedValues) {
    // Keys (0, 0, out 2) and (2, 4, in -1). At s = t/2 the Hermite bases are
    // h00 = 2s³-3s²+1, h10 = s³-2s²+s, h01 = -2s³+3s², h11 = s³-s².
    AnimationCurve c({{0, 0, 0, 2}, {2, 4, -1, 0}});
    struct Case {
        float t, expected;
    };
    const Case cases[] = {
        {0.0f, 0.0f},     {1.0f, 2.75f}, // 0.125*2*2 + 0.5*4 + (-0.125)*2*(-1)
        {0.5f, 1.28125f},                // s=0.25: 0.140625*2*2 + 0.15625*4 + (-0.046875)*2*(-1)
        {2.0f, 4.0f},     {-3.0f, 0.0f}, // clamped before the first key
        {9.0f, 4.0f},                    // and after the last
    };
    for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-5f) << "t=" << k.t;

    // A quarter of the way from 1 to 3 is 1.5.
    EXPECT_NEAR(AnimationCurve::Linear(0, 1, 4, 3).Evaluate(1), 1.5f, 1e-6f);
    // Flat tangents reduce the curve to 3s²-2s³, which is 0.1875 - 0.03125 at a quarter.
    EXPECT_NEAR(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0.0f);
}

TEST(AnimationCurve, KeysStaySortedAndInfiniteTangentsStep) {
    AnimationCurve c;
    c.AddKey(1, 10);
    // AddKey returns the index the key was sorted into, here in front of the existing one.
    EXPECT_EQ(c.AddKey(0, 0), 0);
    const float inf = std::numeric_limits<float>::infinity();
    c.AddKey({2, 20, inf, inf});
    EXPECT_EQ(c.keys()[0].time, 0);
    // An infinite tangent turns blending off, so the segment holds 10 until the key at 2.
    EXPECT_EQ(c.Evaluate(1.5f), 10.0f);
    c.postWrapMode = WrapMode::Loop;
    // The keys span 0 to 2, so looping maps 2.5 to 0.5.
    EXPECT_NEAR(c.Evaluate(2.5f), c.Evaluate(0.5f), 1e-5f);
}

TEST(Gradient, BlendsColourAndAlphaKeysSeparately) {
    Gradient g;
    EXPECT_EQ(g.Evaluate(0.3f), Color::White());
    g.SetKeys({{Color::Red(), 0.0f}, {Color::Blue(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
    Color mid = g.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.b, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.a, 0.0f, 1e-6f);
    // Alpha has its own keys and falls from 1 to 0 by 0.5, so halfway there it is 0.5.
    EXPECT_NEAR(g.Evaluate(0.25f).a, 0.5f, 1e-6f);
    EXPECT_EQ(g.Evaluate(2.0f), Color(0, 0, 1, 0));
    g.mode = GradientMode::Fixed;
    // Fixed mode takes the key at the end of the segment, so 0.4 is already fully blue.
    EXPECT_EQ(g.Evaluate(0.4f).b, 1.0f);
}
