/*
 * Sizes and places a grid's active children on each Rebuild, fitting its own height first when
 * asked.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutPlacement.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

using namespace LayoutPlacement;

void GridLayoutGroup::Rebuild() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> children = ActiveChildren(transform());
    int n = static_cast<int>(children.size());
    if (fitContent)
        FitTo(*self, {self->rect().width, LayoutGroups::PreferredGridSize(settings, n, self->rect().width).y});
    // Read only after FitTo, so the cells are arranged in the new height and not in the old one.
    Rect container = self->rect();
    std::vector<Rect> rects = LayoutGroups::ArrangeGrid(container, settings, n);
    for (int i = 0; i < n; ++i) Place(*children[i], container, rects[i]);
}

} // namespace Engine
