/*
 * Resolves a widget's screen rectangle by recursing through parentRect and rect until a canvas or
 * the fallback supplies one. Nothing is cached, so a change to an ancestor shows in the next call,
 * at a cost that grows with depth.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(true); }

Rect RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    if (parent) {
        // Only the direct parent's RectTransform is consulted; if it has none, its own canvas and
        // then the nearest canvas above stand in.
        if (auto* rt = parent->gameObject().GetComponent<RectTransform>()) return rt->rect();
        if (auto* c = parent->gameObject().GetComponent<Canvas>()) return c->screenRect();
    }
    Canvas* c = canvas();
    return c ? c->screenRect() : Rect{0, 0, 1280, 720};
}

Rect RectTransform::rect() const {
    // On a canvas object the canvas decides the rectangle and the layout fields are ignored.
    if (auto* c = GetComponent<Canvas>()) return c->screenRect();
    // Works on a copy so that the Transform's scale is not multiplied into the stored layout on
    // each call.
    RectLayout scaled = layout;
    Vector3 s = transform().localScale();
    scaled.scale = {layout.scale.x * s.x, layout.scale.y * s.y};
    return scaled.Resolve(parentRect());
}

Vector2 RectTransform::screenPosition() const {
    Rect r = rect();
    return {r.x + r.width * layout.pivot.x, r.y + r.height * layout.pivot.y};
}

void RectTransform::SetScreenPosition(Vector2 point) {
    layout.anchoredPosition = layout.AnchoredPositionFor(parentRect(), point);
}

} // namespace Engine
