// When the on-screen joystick and buttons show: touch screens and touches
// bring them, a desktop keeps them hidden, the setting forces either way.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/player/TouchControls.h"

using namespace Engine;

namespace Emberwild::PlayerTest {
namespace {

// The stored preference and the environment variable belong to the whole process and outlive a
// test. Both are removed before and after each one, so neither the machine's own setting nor an
// earlier test decides what shows.
class TouchControlsTest : public ::testing::Test {
protected:
    TouchControlsTest() {
        PlayerPrefs::DeleteKey(TouchControls::kSettingKey);
        unsetenv(TouchControls::kEnvironment);
    }
    ~TouchControlsTest() override {
        PlayerPrefs::DeleteKey(TouchControls::kSettingKey);
        unsetenv(TouchControls::kEnvironment);
    }
    // The scene as the map builds it: the controls in their own object, switched from outside it.
    void Build() {
        controls = GameObject::Create("TouchControls");
        GameObject::Create("GameScreen")->AddComponent<TouchControls>()->controls = controls;
        // The first frame lets TouchControls decide, so activeSelf() can be read as soon as Build
        // returns.
        loop.Step();
    }
    // The finger is down for one frame and lifted for three, so what a test sees afterwards is the
    // memory of a touch and not a touch still going on.
    void Touch() {
        input.input().BeginTouch(1, {100, 100});
        loop.Step();
        input.input().EndTouch(1);
        loop.Step(3);
    }

    HeadlessLoop loop;
    // Taken from the loop's world, so it has to be declared after the loop.
    InputSystem& input = loop.world().AddSystem<InputSystem>();
    GameObject* controls = nullptr;
};

TEST_F(TouchControlsTest, ADesktopHidesThemUntilTheFirstTouchAndThenKeepsThem) {
    Build();
    EXPECT_FALSE(controls->activeSelf()) << "mouse and keyboard only";
    Touch();
    EXPECT_TRUE(controls->activeSelf()) << "a touch arrived";
    loop.Step(30);
    EXPECT_TRUE(controls->activeSelf()) << "they stay once the player has touched";
}

TEST_F(TouchControlsTest, ATouchScreenShowsThemFromTheStart) {
    // Set before Build, so the first frame already knows of the touch screen and no touch is
    // needed.
    input.input().SetTouchSupported(true);
    Build();
    EXPECT_TRUE(controls->activeSelf());
}

// Letter case is ignored, and a stored "off" beats both a touch screen and a real touch. The
// environment is read before the preference: with "on" stored and "off" in the environment the
// controls stay hidden.
TEST_F(TouchControlsTest, TheSettingForcesThemOnOrOffWhateverTheDevice) {
    const struct {
        const char* preference;  // null: not stored
        const char* environment; // null: not set
        bool touchScreen;
        bool touched;
        bool shown;
    } cases[] = {
        {"on", nullptr, false, false, true},      {"ON", nullptr, false, false, true},
        {"off", nullptr, true, true, false},      {"auto", nullptr, false, false, false},
        {"sideways", nullptr, true, false, true}, // an unknown value is automatic
        {"on", "off", false, false, false},       // the environment wins for its run
        {nullptr, "on", false, false, true},      {nullptr, "off", true, false, false},
    };
    for (const auto& c : cases) {
        // A fresh loop and input for each row keep a touch or a touch screen from an earlier row
        // out of the next.
        HeadlessLoop caseLoop;
        InputSystem& caseInput = caseLoop.world().AddSystem<InputSystem>();
        // The preference and the environment are not part of the loop, so each row has to set or
        // remove both. The final 1 given to setenv replaces an existing value, which the rows with
        // "off", "on" and "off" in succession need.
        if (c.preference)
            PlayerPrefs::SetString(TouchControls::kSettingKey, c.preference);
        else
            PlayerPrefs::DeleteKey(TouchControls::kSettingKey);
        if (c.environment)
            setenv(TouchControls::kEnvironment, c.environment, 1);
        else
            unsetenv(TouchControls::kEnvironment);
        caseInput.input().SetTouchSupported(c.touchScreen);
        GameObject* shown = GameObject::Create("TouchControls");
        GameObject::Create("GameScreen")->AddComponent<TouchControls>()->controls = shown;
        caseLoop.Step();
        if (c.touched) {
            // Comes after the first frame and is never lifted, so the "off" row is checked with
            // the finger still down.
            caseInput.input().BeginTouch(1, {10, 10});
            caseLoop.Step(2);
        }
        EXPECT_EQ(shown->activeSelf(), c.shown)
            << (c.preference ? c.preference : "-") << " / " << (c.environment ? c.environment : "-");
    }
}

} // namespace
} // namespace Emberwild::PlayerTest
