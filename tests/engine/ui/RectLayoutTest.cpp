/*
 * Checks the arithmetic that turns anchors, pivot, offset and scale into a rectangle inside a
 * parent. Expected values are worked by hand from a parent whose origin is not zero, so a missing
 * parent offset shows up.
 */
#include "engine/ui/RectLayout.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(RectLayout, ResolvesAnchorsPivotSizeAndPosition) {
    const Rect parent{100, 50, 800, 600};
    struct Case {
        const char* what;
        RectLayout layout;
        Rect expected;
    };
    // Anchors pick a point or span of the parent, and sizeDelta is added to that span. For the
    // top-right case the anchor is (900, 650), the offset moves the pivot to (895, 645), and
    // taking off 50 x 20 gives (845, 625).
    const Case cases[] = {
        {"centred fixed size", {}, {450, 300, 100, 100}},
        {"bottom-left corner, pivot at its own corner",
         {.anchorMin = {0, 0},
          .anchorMax = {0, 0},
          .pivot = {0, 0},
          .anchoredPosition = {10, 20},
          .sizeDelta = {30, 40}},
         {110, 70, 30, 40}},
        {"top-right corner, pivot top-right",
         {.anchorMin = {1, 1},
          .anchorMax = {1, 1},
          .pivot = {1, 1},
          .anchoredPosition = {-5, -5},
          .sizeDelta = {50, 20}},
         {845, 625, 50, 20}},
        {"stretched with a 10 px margin",
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-20, -20}},
         {110, 60, 780, 580}},
        {"stretched horizontally, fixed height at the top",
         {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .sizeDelta = {0, 40}},
         {100, 610, 800, 40}},
        {"scaled about a centre pivot", {.scale = {0.5f, 2.0f}}, {475, 250, 50, 200}},
        {"mirrored stays well-formed", {.scale = {-1.0f, 1.0f}}, {450, 300, 100, 100}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.layout.Resolve(parent), c.expected) << c.what;
}

TEST(RectLayout, AnchoredPositionForPutsThePivotOnThePoint) {
    const Rect parent{0, 0, 640, 480};
    RectLayout layout{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.25f, 0.75f}, .sizeDelta = {-600, -400}};
    layout.anchoredPosition = layout.AnchoredPositionFor(parent, {100, 200});
    Rect r = layout.Resolve(parent);
    // The resolved size is 640-600 by 480-400, or 40 x 80, so the corner must land at (90, 140).
    EXPECT_FLOAT_EQ(r.x + r.width * 0.25f, 100.0f);
    EXPECT_FLOAT_EQ(r.y + r.height * 0.75f, 200.0f);
}

TEST(Rect, SharedEdgeBelongsToOneRectangleOnly) {
    Rect left{0, 0, 10, 10}, right{10, 0, 10, 10};
    // Contains is half-open: the left edge is inside, the right edge is not.
    EXPECT_FALSE(left.Contains({10, 5}));
    EXPECT_TRUE(right.Contains({10, 5}));
    EXPECT_TRUE(left.Contains({0, 0}));
}
