/*
 * Tests the input state by playing the device's part: a test opens a frame with its length in
 * seconds, injects keys, text, pointer, touches or axis values, and queries the result. Key-down
 * and key-up, typed text and movement last until the next BeginFrame, while held keys and buttons
 * last until release. Events injected after EndFrame wait for the next frame. Each test that needs
 * state makes its own Input, so nothing carries over.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Input, KeyDownAndUpLastOneFrameWhileHeldLastsUntilRelease) {
    Input input;
    input.BeginFrame(0.02f);
    input.PressKey(KeyCode::LeftShift);
    input.PressKey(KeyCode::LeftShift); // auto-repeat from the device
    EXPECT_TRUE(input.GetKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(input.GetKey(KeyCode::LeftShift));
    input.BeginFrame(0.02f);
    // The new frame drops the down edge although the key is still held.
    EXPECT_FALSE(input.GetKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(input.GetKey(KeyCode::LeftShift));
    input.ReleaseKey(KeyCode::LeftShift);
    EXPECT_TRUE(input.GetKeyUp(KeyCode::LeftShift));
    EXPECT_FALSE(input.GetKey(KeyCode::LeftShift));
    input.BeginFrame(0.02f);
    EXPECT_FALSE(input.GetKeyUp(KeyCode::LeftShift));
    // Numbers outside the key range, below or above, read as not pressed.
    EXPECT_FALSE(input.GetKey(static_cast<KeyCode>(-5)));
    EXPECT_FALSE(input.GetKeyDown(static_cast<KeyCode>(100000)));
}

TEST(Input, KeyCodesMatchTheirStoredNumbersAndNames) {
    // Plain numbers on the right make a renumbered enum fail here. Space, C and R equal the ASCII
    // codes of the blank, 'c' and 'r', in lower case.
    EXPECT_EQ(static_cast<int>(KeyCode::LeftShift), 304);
    EXPECT_EQ(static_cast<int>(KeyCode::Space), 32);
    EXPECT_EQ(static_cast<int>(KeyCode::C), 99);
    EXPECT_EQ(static_cast<int>(KeyCode::R), 114);
}

// SDL's names, the enumerators' names and the old lower-case ones all name a key, in any case.
TEST(Input, KeyNamesInEverySpellingAScriptMayUse) {
    const struct {
        const char* name;
        // Empty when the name must be refused.
        std::optional<KeyCode> key;
    } cases[] = {
        {"Left Shift", KeyCode::LeftShift},
        {"LeftShift", KeyCode::LeftShift},
        {"leftshift", KeyCode::LeftShift},
        {"LEFT_SHIFT", KeyCode::LeftShift},
        {"left shift", KeyCode::LeftShift},
        {"Right Ctrl", KeyCode::RightControl},
        {"RightControl", KeyCode::RightControl},
        {"Left Alt", KeyCode::LeftAlt},
        {"Up", KeyCode::UpArrow},
        {"UpArrow", KeyCode::UpArrow},
        {"LeftArrow", KeyCode::LeftArrow},
        {"Return", KeyCode::Return},
        {"Escape", KeyCode::Escape},
        {"SPACE", KeyCode::Space},
        {"W", KeyCode::W},
        {"w", KeyCode::W},
        {"7", KeyCode::Alpha7},
        {"Alpha7", KeyCode::Alpha7},
        {"F12", KeyCode::F12},
        {"f1", KeyCode::F1},
        {"Mouse0", KeyCode::Mouse0},
        {"mouse 2", KeyCode::Mouse2},
        // Refused: out of range, unknown, empty.
        {"f13", std::nullopt},
        {"F0", std::nullopt},
        {"f99999999999", std::nullopt},
        {"Alpha10", std::nullopt},
        {"Shift", std::nullopt},
        {"LeftShiftt", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
    };
    // The quotes in the message keep the empty and blank names visible when one fails.
    for (const auto& c : cases) EXPECT_EQ(KeyCodeFromName(c.name), c.key) << "'" << c.name << "'";
}

TEST(Input, TypedTextAndPointerMovementAreForThisFrameOnly) {
    Input input;
    input.BeginFrame(0.02f);
    // Set one frame earlier to give the delta a starting point: (130 - 100, 90 - 100) = (30, -10).
    input.SetPointerPosition({100, 100});
    input.BeginFrame(0.02f);
    input.TypeText("hé");
    // Text adds up within a frame, so the two calls read back as one string.
    input.TypeText("!");
    input.SetPointerPosition({130, 90});
    input.PressPointer(0);
    EXPECT_EQ(input.inputString(), "hé!");
    EXPECT_EQ(input.mouseDelta(), Vector2(30, -10));
    // The axis is a tenth of the movement: 30 gives 3.
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse X"), 3.0f);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    input.BeginFrame(0.02f);
    EXPECT_EQ(input.inputString(), "");
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse X"), 0.0f);
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButton(7));
}

TEST(Input, TouchPhasesFollowTheFramesAndEndedTouchesLeaveNextFrame) {
    Input input;
    input.BeginFrame(0.02f);
    input.BeginTouch(4, {10, 10});
    input.MoveTouch(4, {15, 10}); // moved in the frame it began: still Began
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // Measured from where the touch began in this frame: 15 - 10 = 5.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(5, 0));
    input.BeginFrame(0.02f);
    // A new frame turns Began into Stationary until the finger moves again.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.MoveTouch(4, {15, 30});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0, 20));
    input.EndTouch(4);
    input.MoveTouch(99, {0, 0}); // unknown finger: ignored
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch still counts for the rest of its frame, so that a reader can see the Ended
    // phase.
    EXPECT_EQ(input.touchCount(), 1);
    input.BeginFrame(0.02f);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.GetTouch(3).fingerId, 0); // out of range: logged, a neutral touch
}

TEST(Input, KeyboardAxisIsSmoothedAndRawIsImmediate) {
    Input input;
    input.BeginFrame(0.1f);
    input.PressKey(KeyCode::D);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
    // The press shows in the same frame: 3 per second times 0.1 s is 0.3, and the next frame makes
    // it 0.6.
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.3f, 1e-5f); // sensitivity 3 per second
    input.BeginFrame(0.1f);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.6f, 1e-5f);
    input.ReleaseKey(KeyCode::D);
    input.PressKey(KeyCode::LeftArrow); // reversal snaps through zero
    // The value stood at 0.6. Going the other way first drops it to 0 and then takes one step,
    // giving -0.3 and not 0.3.
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.3f, 1e-5f);
    input.ReleaseKey(KeyCode::LeftArrow);
    // With no key held, one frame takes -0.3 to rest without passing 0.
    input.BeginFrame(0.1f);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.0f, 1e-5f); // gravity back to rest
}

TEST(Input, AnalogueProducersShareAnAxisAndTheStrongestWins) {
    Input input;
    input.BeginFrame(0.02f);
    // The last argument tells producers apart, so their values are kept side by side. The larger
    // magnitude wins with its sign: 0.75 beats 0.25 and reads -0.75.
    input.SetAxisInput("Vertical", 0.25f, 1);
    input.SetAxisInput("Vertical", -0.75f, 2);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), -0.75f);
    // Replaces producer 1's earlier 0.25, and now outweighs producer 2.
    input.SetAxisInput("Vertical", 5.0f, 1);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f); // clamped to -1..1
    // Clearing removes just that producer's value, so both must clear before the axis reads 0.
    input.ClearAxisInput("Vertical", 1);
    input.ClearAxisInput("Vertical", 2);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.0f);
    input.SetAxisInput("Touch X", 40.0f, 3); // deltas are not clamped
    EXPECT_FLOAT_EQ(input.GetAxis("Touch X"), 40.0f);
    // Setting an unknown axis creates nothing; it still reads 0.
    input.SetAxisInput("No Such Axis", 1.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("No Such Axis"), 0.0f);
}

TEST(Input, EventsInjectedBetweenFramesBelongToTheNextFrame) {
    Input input;
    input.BeginFrame(0.02f);
    // From here until the next BeginFrame, events are held back and queries don't see them.
    // Applied at once, their one-frame state would be wiped by that BeginFrame before a reader saw
    // it.
    input.EndFrame();
    input.PressKey(KeyCode::Space);
    input.TypeText("x");
    input.BeginTouch(1, {5, 5});
    EXPECT_FALSE(input.GetKey(KeyCode::Space));
    EXPECT_EQ(input.touchCount(), 0);
    input.BeginFrame(0.02f);
    // The held events arrive as fresh ones: the key counts as just pressed and the touch as Began.
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
    EXPECT_EQ(input.inputString(), "x");
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
}
