/*
 * Checks the values that the render settings yield for fog and sky. FogFactor goes from 1 for a
 * clear view down to 0 for full fog, by mode and distance; SkyColor grades a mix of the day and
 * night skies by height. All settings are static, so each test writes them directly and the
 * fixture resets them before and after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/view/RenderSettings.h"

using namespace Engine;

namespace {

class RenderSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { RenderSettings::Reset(); }
    void TearDown() override { RenderSettings::Reset(); }
};

TEST_F(RenderSettingsTest, FogFactorPerMode) {
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 10.0f;
    RenderSettings::fogEndDistance = 30.0f;
    RenderSettings::fogDensity = 0.1f;
    struct Case {
        RenderSettings::FogMode mode;
        float distance, expected;
    };
    // Linear at 20 gives (30 - 20) / (30 - 10) = 0.5 and is clamped outside the two distances. The
    // others use density times distance: 0.1 * 20 = 2, squared is 4, hence exp(-4). At 10 the
    // product is 1, so both agree.
    const Case cases[] = {
        {RenderSettings::FogMode::Linear, 0.0f, 1.0f},
        {RenderSettings::FogMode::Linear, 10.0f, 1.0f},
        {RenderSettings::FogMode::Linear, 20.0f, 0.5f},
        {RenderSettings::FogMode::Linear, 30.0f, 0.0f},
        {RenderSettings::FogMode::Linear, 500.0f, 0.0f},
        {RenderSettings::FogMode::Linear, -5.0f, 1.0f},
        {RenderSettings::FogMode::Exponential, 10.0f, std::exp(-1.0f)},
        {RenderSettings::FogMode::ExponentialSquared, 10.0f, std::exp(-1.0f)},
        {RenderSettings::FogMode::ExponentialSquared, 20.0f, std::exp(-4.0f)},
    };
    for (const Case& c : cases) {
        RenderSettings::fogMode = c.mode;
        EXPECT_NEAR(RenderSettings::FogFactor(c.distance), c.expected, 1e-5f)
            << static_cast<int>(c.mode) << " at " << c.distance;
    }
    RenderSettings::fogMode = RenderSettings::FogMode::Linear;
    RenderSettings::fogEndDistance = RenderSettings::fogStartDistance; // a wall of fog, not a division by zero
    EXPECT_EQ(RenderSettings::FogFactor(9.0f), 1.0f);
    EXPECT_EQ(RenderSettings::FogFactor(11.0f), 0.0f);
    // The linear wall set above would give 0 at this distance, so the 1 shows that the switch
    // overrides the mode.
    RenderSettings::fog = false;
    EXPECT_EQ(RenderSettings::FogFactor(1000.0f), 1.0f);
}

TEST_F(RenderSettingsTest, SkyBlendsDayToNightAndGradesByHeight) {
    RenderSettings::daySky = {Color::White(), Color::Red(), Color::Black()};
    RenderSettings::nightSky = {Color::Blue(), Color::Blue(), Color::Blue()};
    EXPECT_EQ(RenderSettings::SkyColor(1.0f), Color::White());
    EXPECT_EQ(RenderSettings::SkyColor(0.0f), Color::Red());
    EXPECT_EQ(RenderSettings::SkyColor(-1.0f), Color::Black());
    // Clamped to 1, this is pure night, which is blue at every height.
    RenderSettings::skyBlend = 5.0f; // clamped
    EXPECT_EQ(RenderSettings::SkyColor(0.3f), Color::Blue());
    RenderSettings::skyBlend = 0.5f;
    // Halfway between white and blue, the blue channel is 1 on both sides and stays 1, while red
    // is the mean of 1 and 0.
    EXPECT_NEAR(RenderSettings::CurrentSky().top.b, 1.0f, 1e-6f);
    EXPECT_NEAR(RenderSettings::CurrentSky().top.r, 0.5f, 1e-6f);
    RenderSettings::Reset();
    EXPECT_EQ(RenderSettings::skyBlend, 0.0f);
    EXPECT_FALSE(RenderSettings::fog);
}

} // namespace
