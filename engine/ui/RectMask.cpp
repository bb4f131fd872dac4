/*
 * Finds the clip rectangle for an object by walking up its ancestors and intersecting the masks it
 * meets. The walk starts at the parent, so a mask does not clip its own object.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

std::optional<Rect> RectMask::ClipFor(const GameObject& object) {
    std::optional<Rect> clip;
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        RectMask* mask = t->gameObject().GetComponent<RectMask>();
        RectTransform* rt = t->gameObject().GetComponent<RectTransform>();
        if (!mask || !mask->enabled() || !rt) continue;
        Rect r = rt->rect();
        if (!clip) {
            clip = r;
            continue;
        }
        float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
        float x1 = std::min(clip->xMax(), r.xMax()), y1 = std::min(clip->yMax(), r.yMax());
        // Masks that don't overlap give a zero-sized rectangle, not an empty optional, so "fully
        // hidden" stays distinct from "unmasked". Spans 0..100 and 150..300 give x0 = 150, x1 =
        // 100 and width 0.
        clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return clip;
}

} // namespace Engine
