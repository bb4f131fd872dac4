#pragma once
// Shared steps of the layout components: which children take part, and how
// a computed rectangle is written back into a child or the group itself.
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace Engine::LayoutPlacement {

inline std::vector<RectTransform*> ActiveChildren(const Transform& parent) {
    std::vector<RectTransform*> out;
    for (Transform* child : parent.children())
        if (child->gameObject().activeSelf())
            if (auto* rt = child->gameObject().GetComponent<RectTransform>()) out.push_back(rt);
    return out;
}

// Pins a child to `r` (screen pixels) inside `parent` with bottom-left anchors.
inline void Place(RectTransform& child, const Rect& parent, const Rect& r) {
    child.SetAnchorMin({0, 0});
    child.SetAnchorMax({0, 0});
    Vector2 pivot = child.pivot();
    Vector3 s = child.transform().localScale();
    child.SetSizeDelta({s.x != 0 ? r.width / s.x : r.width, s.y != 0 ? r.height / s.y : r.height});
    child.SetAnchoredPosition({r.x - parent.x + r.width * pivot.x, r.y - parent.y + r.height * pivot.y});
}

// Grows or shrinks the group's own rectangle about its top edge.
inline void FitTo(RectTransform& self, Vector2 size) {
    Rect before = self.rect();
    self.SetSizeDelta(size - (self.rect().size() - self.sizeDelta()));
    Rect after = self.rect();
    self.SetAnchoredPosition(self.anchoredPosition() + Vector2{before.x - after.x, before.yMax() - after.yMax()});
}

} // namespace Engine::LayoutPlacement
