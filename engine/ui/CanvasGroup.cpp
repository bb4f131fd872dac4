/*
 * Combines the enabled groups from an object upwards: alphas multiply, so 0.5 under 0.5 gives
 * 0.25, and one false flag is enough to turn that flag off.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "base/math/Mathf.h"

namespace Engine {

CanvasGroup::State CanvasGroup::Evaluate(const GameObject& object) {
    State s;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            s.alpha *= Mathf::Clamp01(g->alpha);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            // This group still counts; its ancestors do not.
            if (g->ignoreParentGroups) return s;
        }
    }
    return s;
}

} // namespace Engine
