/*
 * Converts between a widget's anchored layout and screen pixels. Both directions share one
 * reference point inside the parent's anchor region: Resolve adds anchoredPosition to it, and
 * AnchoredPositionFor subtracts it from a wanted pivot position.
 */
#include "engine/ui/RectLayout.h"

namespace Engine {

namespace {
// Interpolates inside the anchor region by the pivot. With a parent at x 0 and width 800, anchors
// 0.25 and 0.75 span 200 to 600, and a pivot of 0.5 gives 400.
Vector2 AnchorPivotPoint(const RectLayout& l, const Rect& parent) {
    float left = parent.x + parent.width * l.anchorMin.x;
    float right = parent.x + parent.width * l.anchorMax.x;
    float bottom = parent.y + parent.height * l.anchorMin.y;
    float top = parent.y + parent.height * l.anchorMax.y;
    return {left + (right - left) * l.pivot.x, bottom + (top - bottom) * l.pivot.y};
}
} // namespace

Rect RectLayout::Resolve(const Rect& parent) const {
    float width = parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    float height = parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    Vector2 pivotAt = AnchorPivotPoint(*this, parent) + anchoredPosition;
    // Scaling comes after sizeDelta and before the corner is derived, which keeps the pivot fixed
    // while the widget grows around it.
    float w = width * scale.x, h = height * scale.y;
    Rect r{pivotAt.x - w * pivot.x, pivotAt.y - h * pivot.y, w, h};
    // A negative scale mirrors the widget; keep the rectangle well-formed.
    if (r.width < 0) {
        // With the pivot point at 400, pivot 0.25 and w = -100, x starts at 425 and becomes 325
        // with width 100.
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

Vector2 RectLayout::AnchoredPositionFor(const Rect& parent, Vector2 point) const {
    return point - AnchorPivotPoint(*this, parent);
}

} // namespace Engine
