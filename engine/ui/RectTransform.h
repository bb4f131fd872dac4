#pragma once
// The layout rectangle of a widget, placed inside its parent's rectangle (or
// the canvas) by anchors, pivot, size and position; see RectLayout. The
// object's Transform scale scales it about the pivot; sibling order is the
// Transform's child order.
#include "engine/core/Component.h"
#include "engine/ui/RectLayout.h"

namespace Engine {

class Canvas;

class RectTransform final : public Component {
public:
    RectLayout layout;

    Vector2 anchorMin() const { return layout.anchorMin; }
    void SetAnchorMin(Vector2 v) { layout.anchorMin = v; }
    Vector2 anchorMax() const { return layout.anchorMax; }
    void SetAnchorMax(Vector2 v) { layout.anchorMax = v; }
    Vector2 pivot() const { return layout.pivot; }
    void SetPivot(Vector2 v) { layout.pivot = v; }
    Vector2 anchoredPosition() const { return layout.anchoredPosition; }
    void SetAnchoredPosition(Vector2 v) { layout.anchoredPosition = v; }
    Vector2 sizeDelta() const { return layout.sizeDelta; }
    void SetSizeDelta(Vector2 v) { layout.sizeDelta = v; }

    // Screen rectangle now (computed up the parent chain).
    Rect rect() const;
    Rect parentRect() const;
    // Screen position of the pivot; setting it moves the widget there.
    Vector2 screenPosition() const;
    void SetScreenPosition(Vector2 point);
    bool Contains(Vector2 screenPoint) const { return rect().Contains(screenPoint); }
    Canvas* canvas() const; // the canvas above (or on) this object
};

} // namespace Engine
