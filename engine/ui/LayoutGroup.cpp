#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

std::vector<RectTransform*> ActiveChildren(const Transform& parent) {
    std::vector<RectTransform*> out;
    for (Transform* child : parent.children())
        if (child->gameObject().activeSelf())
            if (auto* rt = child->gameObject().GetComponent<RectTransform>()) out.push_back(rt);
    return out;
}

// Pins a child to `r` (screen pixels) inside `parent` with bottom-left anchors.
void Place(RectTransform& child, const Rect& parent, const Rect& r) {
    child.SetAnchorMin({0, 0});
    child.SetAnchorMax({0, 0});
    Vector2 pivot = child.pivot();
    Vector3 s = child.transform().localScale();
    child.SetSizeDelta({s.x != 0 ? r.width / s.x : r.width, s.y != 0 ? r.height / s.y : r.height});
    child.SetAnchoredPosition({r.x - parent.x + r.width * pivot.x, r.y - parent.y + r.height * pivot.y});
}

// Grows or shrinks the group's own rectangle about its top edge.
void FitTo(RectTransform& self, Vector2 size) {
    Rect before = self.rect();
    self.SetSizeDelta(size - (self.rect().size() - self.sizeDelta()));
    Rect after = self.rect();
    self.SetAnchoredPosition(self.anchoredPosition() + Vector2{before.x - after.x, before.yMax() - after.yMax()});
}

} // namespace

void LayoutGroup::Rebuild() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> children = ActiveChildren(transform());
    std::vector<Vector2> sizes;
    for (RectTransform* c : children) sizes.push_back(c->rect().size());
    if (fitContent) {
        Vector2 preferred = LayoutGroups::PreferredLinearSize(settings, sizes);
        Vector2 current = self->rect().size();
        FitTo(*self, settings.vertical ? Vector2{current.x, preferred.y} : Vector2{preferred.x, current.y});
    }
    Rect container = self->rect();
    std::vector<Rect> rects = LayoutGroups::ArrangeLinear(container, settings, sizes);
    for (std::size_t i = 0; i < children.size(); ++i) Place(*children[i], container, rects[i]);
}

void GridLayoutGroup::Rebuild() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> children = ActiveChildren(transform());
    int n = static_cast<int>(children.size());
    if (fitContent) FitTo(*self, {self->rect().width, LayoutGroups::PreferredGridSize(settings, n, self->rect().width).y});
    Rect container = self->rect();
    std::vector<Rect> rects = LayoutGroups::ArrangeGrid(container, settings, n);
    for (int i = 0; i < n; ++i) Place(*children[i], container, rects[i]);
}

} // namespace Engine
