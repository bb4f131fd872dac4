/*
 * Turns the widget tree under a canvas into an ordered draw list and tracks which canvases are
 * enabled. Collect walks the hierarchy back to front; BuildDrawList asks each graphic for its
 * items, passing the group fade, and sets their clip. OnEnable and OnDisable maintain the registry
 * that AllInDrawOrder copies, filters and sorts.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

namespace {

void Collect(const Transform& t, std::vector<Graphic*>& out) {
    if (!t.gameObject().activeInHierarchy()) return;
    // An object's own graphics come before its children's, so children draw on top and later
    // siblings cover earlier ones.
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
        // A graphic may append several items, so this mark finds the ones that need its clip.
        std::size_t first = items.size();
        g->AppendDrawItems(items, alpha);
        std::optional<Rect> clip = RectMask::ClipFor(g->gameObject());
        for (std::size_t i = first; i < items.size(); ++i) items[i].clip = clip;
    }
    return items;
}

namespace {
// Enabled canvases, kept by their hooks so hit-testing never scans the scene.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
} // namespace

void Canvas::OnEnable() { Registry().push_back(this); }
void Canvas::OnDisable() { std::erase(Registry(), this); }

std::vector<Canvas*> Canvas::AllInDrawOrder() {
    std::vector<Canvas*> all = Registry();
    World* world = World::Current();
    std::erase_if(all, [world](Canvas* c) { return &c->gameObject().world() != world; });
    // Stable, so canvases with equal sortingOrder keep the order in which they were enabled.
    std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return all;
}

} // namespace Engine
