/*
 * Checks the arithmetic that places children in lists, rows and grids, on plain rectangles without
 * widgets. Here y runs upwards, so the first list entry and the first grid row have the highest y
 * and later ones count down from the container's top edge.
 */
#include "engine/ui/LayoutGroups.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(LayoutGroups, VerticalListStacksFromTheTopWithPaddingAndSpacing) {
    const Rect container{0, 0, 200, 300};
    const Vector2 sizes[] = {{100, 40}, {50, 60}};
    LinearLayoutSettings s{.vertical = true, .padding = {10, 10, 5, 5}, .spacing = 4};
    auto rects = LayoutGroups::ArrangeLinear(container, s, sizes);
    ASSERT_EQ(rects.size(), 2u);
    // 300 less 5 of padding and 40 of height is 255; the next child sits at 255 - 4 - 60 = 191.
    EXPECT_EQ(rects[0], (Rect{10, 255, 100, 40}));
    EXPECT_EQ(rects[1], (Rect{10, 191, 50, 60}));
    // The width is the widest child plus padding, 100 + 20. The height is 40 + 60 + 4 of spacing +
    // 10 of padding.
    EXPECT_EQ(LayoutGroups::PreferredLinearSize(s, sizes), Vector2(120, 114));
}

TEST(LayoutGroups, HorizontalRowAlignsAndExpandsControlledChildren) {
    const Rect container{100, 100, 300, 50};
    const Vector2 sizes[] = {{50, 20}, {50, 20}};
    LinearLayoutSettings centred{.childAlignment = TextAnchor::MiddleCenter};
    auto rects = LayoutGroups::ArrangeLinear(container, centred, sizes);
    // The children take 100 of the 300, so the row starts 100 in from the left edge at 100;
    // vertically, (50 - 20) / 2 = 15 is added.
    EXPECT_EQ(rects[0], (Rect{200, 115, 50, 20}));
    EXPECT_EQ(rects[1], (Rect{250, 115, 50, 20}));

    LinearLayoutSettings expanded{.spacing = 10,
                                  .controlChildWidth = true,
                                  .controlChildHeight = true,
                                  .expandWidth = true,
                                  .expandHeight = true};
    rects = LayoutGroups::ArrangeLinear(container, expanded, sizes);
    // With 10 of spacing taken out, 290 is shared as 145 each, and the second child starts at 100
    // + 145 + 10 = 255.
    EXPECT_EQ(rects[0], (Rect{100, 100, 145, 50}));
    EXPECT_EQ(rects[1], (Rect{255, 100, 145, 50}));
}

TEST(LayoutGroups, GridFillsRowsAndCountsColumnsPerConstraint) {
    GridLayoutSettings s{.padding = {5, 5, 5, 5}, .cellSize = {40, 40}, .spacing = {10, 10}};
    const Rect container{0, 0, 150, 200}; // inner 140: floor((140+10)/50) = 3 columns
    auto rects = LayoutGroups::ArrangeGrid(container, s, 4);
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[0], (Rect{5, 155, 40, 40}));
    EXPECT_EQ(rects[2], (Rect{105, 155, 40, 40}));
    // The fourth cell wraps to a second row, at 155 - 10 - 40 = 105.
    EXPECT_EQ(rects[3], (Rect{5, 105, 40, 40}));
    EXPECT_EQ(LayoutGroups::PreferredGridSize(s, 4, 150), Vector2(150, 100));

    s.constraint = GridLayoutSettings::Constraint::FixedRowCount;
    s.constraintCount = 2;
    // Five cells in two rows need 2.5 columns, rounded up to 3.
    EXPECT_EQ(LayoutGroups::GridColumns(s, 5, 150), 3);
    s.constraint = GridLayoutSettings::Constraint::FixedColumnCount;
    s.constraintCount = 0; // authoring slip: still one column, never a division by zero
    EXPECT_EQ(LayoutGroups::GridColumns(s, 5, 150), 1);
    EXPECT_TRUE(LayoutGroups::ArrangeGrid(container, s, 0).empty());
}
