#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

namespace {

void Collect(const Transform& t, std::vector<Graphic*>& out) {
    if (!t.gameObject().activeInHierarchy()) return;
    for (Graphic* g : t.gameObject().GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back(g);
    for (Transform* child : t.children()) {
        // A nested canvas draws on its own.
        if (child->gameObject().GetComponent<Canvas>()) continue;
        Collect(*child, out);
    }
}

} // namespace

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    if (isActiveAndEnabled()) Collect(transform(), out);
    return out;
}

std::vector<UIDrawItem> Canvas::BuildDrawList() const {
    std::vector<UIDrawItem> items;
    for (Graphic* g : GraphicsInDrawOrder()) {
        float alpha = CanvasGroup::Evaluate(g->gameObject()).alpha;
        std::size_t first = items.size();
        g->AppendDrawItems(items, alpha);
        std::optional<Rect> clip = RectMask::ClipFor(g->gameObject());
        for (std::size_t i = first; i < items.size(); ++i) items[i].clip = clip;
    }
    return items;
}

std::vector<Canvas*> Canvas::AllInDrawOrder() {
    std::vector<Canvas*> all = GameObject::FindObjectsOfType<Canvas>();
    std::erase_if(all, [](Canvas* c) { return !c->isActiveAndEnabled(); });
    std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return all;
}

} // namespace Engine
