/*
 * Sorts components into one list for each type the renderer reads. The constructor takes in what
 * exists already, then the add and destroy callbacks keep the lists current through the same Sort.
 * Each list pairs its items with a map from component to position, and the two must change
 * together.
 */
#include "render/SceneIndex.h"

#include "engine/core/GameObject.h"
#include "engine/terrain/Terrain.h"
#include "engine/view/Camera.h"
#include "engine/view/Light.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ParticleSystem.h"
#include "engine/view/ReflectionProbe.h"

using namespace Engine;

namespace Render {

template <class T> void SceneIndex::List<T>::Add(T* item) {
    // A component already listed is left where it is, so adding twice does no harm.
    if (!at.try_emplace(item, items.size()).second) return;
    items.push_back(item);
}

template <class T> void SceneIndex::List<T>::Remove(const Component* item) {
    const auto it = at.find(item);
    if (it == at.end()) return;
    const std::size_t index = it->second;
    at.erase(it);
    if (ordered) {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
        for (std::size_t i = index; i < items.size(); ++i) at[items[i]] = i;
        return;
    }
    // The last item fills the hole: removing b from {a, b, c} leaves {a, c} with c at 1. If the
    // removed item was itself last, index equals the new size and no position is written.
    items[index] = items.back();
    items.pop_back();
    if (index < items.size()) at[items[index]] = index;
}

template <class T> bool SceneIndex::Track(List<T>& list, Component& component, bool add) {
    T* item = dynamic_cast<T*>(&component);
    if (!item) return false;
    if (add)
        list.Add(item);
    else
        list.Remove(item);
    return true;
}

std::uint64_t SceneIndex::NextVersion() {
    static std::uint64_t last = 0;
    return ++last;
}

void SceneIndex::Sort(Component& c, bool add) {
    if (Track(meshRenderers_, c, add)) {
        meshRenderersVersion_ = NextVersion();
        return;
    }
    Track(cameras_, c, add) || Track(lights_, c, add) || Track(particles_, c, add) || Track(probes_, c, add) ||
        Track(terrains_, c, add);
}

SceneIndex::SceneIndex() {
    for (Component* c : GameObject::FindObjectsOfType<Component>(true)) Sort(*c, true);
}

void SceneIndex::OnComponentAdded(Component& component) {
    if (!component.gameObject().isTemplate()) Sort(component, true);
}

void SceneIndex::OnComponentDestroyed(Component& component) { Sort(component, false); }

} // namespace Render
