/*
 * Follows a keyboard request from Open to its end. The caller keeps the returned request and reads
 * the outcome from it: Done, Canceled or LostFocus.
 */
#include "engine/ui/OnScreenKeyboard.h"

#include <gtest/gtest.h>

using namespace Engine;
using Status = KeyboardRequest::Status;

TEST(OnScreenKeyboard, RequestEndsWithTheWayThePlayerLeftIt) {
    OnScreenKeyboard keyboard;
    auto chat = keyboard.Open("", KeyboardLayout::Default, false);
    EXPECT_TRUE(keyboard.visible());
    EXPECT_FALSE(chat->autocorrection);
    keyboard.SetText("hel");
    // The confirmed text replaces the partial "hel" set before it.
    keyboard.Confirm("hello");
    EXPECT_EQ(chat->status, Status::Done);
    EXPECT_EQ(chat->text, "hello");
    EXPECT_FALSE(keyboard.visible());

    auto second = keyboard.Open("x");
    keyboard.Cancel();
    EXPECT_EQ(second->status, Status::Canceled);
    keyboard.Confirm("late"); // nothing open: the finished request keeps its state
    EXPECT_EQ(second->status, Status::Canceled);
    EXPECT_EQ(second->text, "x");
}

TEST(OnScreenKeyboard, OpeningAnotherEndsThePreviousAsLostFocus) {
    OnScreenKeyboard keyboard;
    auto first = keyboard.Open("a");
    // One request is open at a time, so this call ends the first before current() becomes the
    // second.
    auto second = keyboard.Open("b", KeyboardLayout::NumberPad);
    EXPECT_EQ(first->status, Status::LostFocus);
    EXPECT_EQ(keyboard.current(), second);
}
