/*
 * Arranges the active children in a row or column from their current sizes, after fitting its own
 * length to them if asked.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutPlacement.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

using namespace LayoutPlacement;

void LayoutGroup::Rebuild() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> children = ActiveChildren(transform());
    std::vector<Vector2> sizes;
    for (RectTransform* c : children) sizes.push_back(c->rect().size());
    if (fitContent) {
        Vector2 preferred = LayoutGroups::PreferredLinearSize(settings, sizes);
        Vector2 current = self->rect().size();
        // Only the size along the layout direction changes; the other keeps its current value.
        FitTo(*self, settings.vertical ? Vector2{current.x, preferred.y} : Vector2{preferred.x, current.y});
    }
    // Read after FitTo, so the children are placed in the new size.
    Rect container = self->rect();
    std::vector<Rect> rects = LayoutGroups::ArrangeLinear(container, settings, sizes);
    for (std::size_t i = 0; i < children.size(); ++i) Place(*children[i], container, rects[i]);
}

} // namespace Engine
