#pragma once
// The visible part of a filled image (health bars, progress bars, radial
// cooldowns). Linear fills cut the rectangle and its texture coordinates;
// radial fills keep the rectangle and pass the swept angle to the renderer.
#include "engine/ui/Rect.h"

namespace Engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };

struct ImageFillSettings {
    FillMethod method = FillMethod::Horizontal;
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from
    // the bottom, 1 from the top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int origin = 0;
    bool clockwise = true; // radial only
    float amount = 1.0f;   // 0..1, clamped
};

struct FilledQuad {
    Rect rect;                         // screen pixels
    Rect uv{0, 0, 1, 1};               // texture coordinates of that part
    float radialStartDegrees = 0.0f;   // radial only: 0 = up, growing clockwise
    float radialSweepDegrees = 360.0f; // signed: negative sweeps anticlockwise
};

struct ImageFill {
    static FilledQuad Compute(const Rect& rect, const ImageFillSettings& settings);
};

} // namespace Engine
