#pragma once
// Layout of one widget rectangle inside its parent's rectangle.
//
// The anchors mark a region of the parent in fractions (0..1 per axis).
// The widget's size is that region's size plus sizeDelta; its pivot (a
// fraction of its own size) sits at the anchors' pivot point plus
// anchoredPosition. With both anchors equal, sizeDelta is simply the size.
#include "engine/ui/Rect.h"

namespace Engine {

struct RectLayout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;          // pixels
    Vector2 sizeDelta{100.0f, 100.0f}; // pixels
    Vector2 scale{1.0f, 1.0f};         // applied about the pivot

    Rect Resolve(const Rect& parent) const;
    // The anchoredPosition that puts the pivot at `point` (screen pixels).
    Vector2 AnchoredPositionFor(const Rect& parent, Vector2 point) const;
};

} // namespace Engine
