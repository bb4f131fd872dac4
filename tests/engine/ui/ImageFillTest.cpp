/*
 * Checks how a fill amount becomes the part of a rectangle to draw. Straight fills cut the
 * rectangle and its texture coordinates by the same fraction, so the picture is cropped and not
 * squeezed; radial fills keep the rectangle whole and give a start angle and a sweep.
 */
#include "engine/ui/ImageFill.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(ImageFill, LinearFillsCutTheRectangleFromTheirOrigin) {
    const Rect bar{10, 20, 200, 10};
    struct Case {
        ImageFillSettings settings;
        Rect rect;
        Rect uv;
    };
    // A quarter of 200 is 50, and from origin 1 the piece starts at 10 + 150 = 160. Amounts are
    // clamped to 0 to 1. NaN needs its own row because comparisons with it are false, so a plain
    // clamp can let it through.
    const Case cases[] = {
        {{.amount = 0.25f}, {10, 20, 50, 10}, {0, 0, 0.25f, 1}},
        {{.origin = 1, .amount = 0.25f}, {160, 20, 50, 10}, {0.75f, 0, 0.25f, 1}},
        {{.method = FillMethod::Vertical, .amount = 0.5f}, {10, 20, 200, 5}, {0, 0, 1, 0.5f}},
        {{.method = FillMethod::Vertical, .origin = 1, .amount = 0.5f}, {10, 25, 200, 5}, {0, 0.5f, 1, 0.5f}},
        {{.amount = 3.0f}, bar, {0, 0, 1, 1}},
        {{.amount = -1.0f}, {10, 20, 0, 10}, {0, 0, 0, 1}},
        {{.amount = NAN}, {10, 20, 0, 10}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        FilledQuad q = ImageFill::Compute(bar, c.settings);
        EXPECT_EQ(q.rect, c.rect) << "amount " << c.settings.amount;
        EXPECT_EQ(q.uv, c.uv) << "amount " << c.settings.amount;
    }
}

TEST(ImageFill, RadialFillSweepsFromItsOriginInItsDirection) {
    FilledQuad q = ImageFill::Compute(
        {0, 0, 64, 64}, {.method = FillMethod::Radial360, .origin = 2, .clockwise = false, .amount = 0.25f});
    EXPECT_EQ(q.rect, (Rect{0, 0, 64, 64}));
    EXPECT_FLOAT_EQ(q.radialStartDegrees, 0.0f);
    // A quarter of 360 degrees, negative because the fill is not clockwise.
    EXPECT_FLOAT_EQ(q.radialSweepDegrees, -90.0f);
    EXPECT_FLOAT_EQ(ImageFill::Compute({}, {.method = FillMethod::Radial360, .origin = -1}).radialStartDegrees, 270.0f);
}
