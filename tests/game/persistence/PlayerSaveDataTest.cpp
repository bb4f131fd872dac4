/*
 * Checks that a loaded player record is mended before use: Checked returns a corrected copy, and
 * separate questions tell whether a position was saved and whether it is finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/persistence/PlayerSaveData.h"

using namespace Emberwild;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(PlayerSaveData, CheckedClampsVitalsAndMendsAnglesAndTheSlot) {
    // Vitals are clamped to 0 to 100, so 150 becomes 100 and -4 becomes 0. Infinite food becomes
    // 0, not 100: what is not finite is replaced, not clamped.
    struct Case {
        float health, food, rotX;
        int slot;
        float wantHealth, wantFood, wantRotX;
        int wantSlot;
    } cases[] = {
        {63.5f, 20.0f, 12.5f, 3, 63.5f, 20.0f, 12.5f, 3}, // a good record stays as it is
        {150.0f, -4.0f, 0.0f, 0, 100.0f, 0.0f, 0.0f, 0},  // out of range
        {kNaN, kInf, kNaN, -2, 0.0f, 0.0f, 0.0f, 0},      // not numbers, a negative slot
    };
    for (const Case& c : cases) {
        PlayerSaveData d;
        d.Health = c.health;
        d.Food = c.food;
        d.RotX = c.rotX;
        d.FPSItemIndex = c.slot;
        const PlayerSaveData fixed = d.Checked();
        EXPECT_EQ(fixed.Health, c.wantHealth) << c.health;
        EXPECT_EQ(fixed.Food, c.wantFood) << c.food;
        EXPECT_EQ(fixed.RotX, c.wantRotX) << c.rotX;
        EXPECT_EQ(fixed.FPSItemIndex, c.wantSlot) << c.slot;
    }
}

TEST(PlayerSaveData, APositionOfZeroIsNoPositionAndANaNOneIsNotFinite) {
    PlayerSaveData d;
    EXPECT_FALSE(d.HasPosition());
    // NaN differs from 0, so the record claims a position. HasPosition alone is therefore not
    // enough before placing the player; PositionIsFinite must be asked too.
    d.PosY = kNaN;
    EXPECT_TRUE(d.HasPosition());
    EXPECT_FALSE(d.PositionIsFinite());
    EXPECT_EQ(PlayerSaveData::Keys().size(), 13u);
}

} // namespace
