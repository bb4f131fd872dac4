/*
 * Computes which part of a filled image to show, cutting rectangle and texture coordinates
 * together so a linear fill crops the picture instead of squeezing it.
 */
#include "engine/ui/ImageFill.h"

#include "base/math/Mathf.h"

#include <cmath>

namespace Engine {

FilledQuad ImageFill::Compute(const Rect& rect, const ImageFillSettings& s) {
    float amount = std::isfinite(s.amount) ? Mathf::Clamp01(s.amount) : 0.0f;
    FilledQuad q{rect};
    switch (s.method) {
    case FillMethod::Horizontal:
        q.rect.width = rect.width * amount;
        q.uv.width = amount;
        if (s.origin == 1) {
            // Moves the cut part to the right edge: x 100, width 200 and amount 0.25 give width
            // 50, x 250 and uv.x 0.75.
            q.rect.x = rect.xMax() - q.rect.width;
            q.uv.x = 1.0f - amount;
        }
        break;
    case FillMethod::Vertical:
        q.rect.height = rect.height * amount;
        q.uv.height = amount;
        if (s.origin == 1) {
            q.rect.y = rect.yMax() - q.rect.height;
            q.uv.y = 1.0f - amount;
        }
        break;
    case FillMethod::Radial360: {
        static constexpr float kOriginAngle[] = {180.0f, 90.0f, 0.0f, 270.0f}; // bottom, right, top, left
        // Wraps any origin into 0..3, negatives too: -1 becomes 3.
        q.radialStartDegrees = kOriginAngle[((s.origin % 4) + 4) % 4];
        q.radialSweepDegrees = 360.0f * amount * (s.clockwise ? 1.0f : -1.0f);
        break;
    }
    }
    return q;
}

} // namespace Engine
