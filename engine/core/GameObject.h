/*
 * Gives scene objects typed access to their components, with the template bodies here because
 * callers need them to instantiate. AddComponent builds a component, notes how to copy it if its
 * type allows that, and hands ownership to Attach. GetComponent and GetComponents scan this
 * object's own list. Hierarchy and scene-wide searches instead pass a type test to non-template
 * functions that deal in Component pointers, then cast the results to T. Component's own lookups
 * are defined here too, since they call through owner_ and need GameObject complete.
 */
#pragma once
// A scene object: a name, a tag, a layer, an active flag, a Transform and a
// list of components. Objects are created by the world (Create, Instantiate,
// scene builders) and owned by it; keep them through Ref<GameObject>.
//
// Templates (CreateTemplate) are objects outside the scene: no hooks run on
// them and lookups do not see them; Instantiate copies them into the scene.
#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"

namespace Engine {

class CloneRemap;
class Transform;
class World;

class GameObject final : public Object {
public:
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    // A new active object in the current world, under `parent` if given.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    static GameObject* CreateTemplate(std::string name, Transform* parent = nullptr);

    // Deep copy of `original` with its children and components. The copy's
    // components all exist before any of their creation hooks run.
    static GameObject* Instantiate(const GameObject& original);
    static GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays = false);
    static GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);
    // Survives scene loads (applies to the root of its hierarchy).
    static void DontDestroyOnLoad(GameObject* object);

    // Lookups over the scene's objects (not templates).
    static GameObject* Find(std::string_view name); // active objects only
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    template <class T> static T* FindObjectOfType(bool includeInactive = false);

    // The reference shows the live string: a later SetName changes what it reads, so copy it to
    // keep the old name.
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer); // 0..31; other values are refused with an error

    bool activeSelf() const { return activeSelf_; }
    // Reads a stored flag instead of walking up the parents, so code that changes the hierarchy or
    // an active flag has to keep it current.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool isTemplate() const { return template_; }
    bool isPersistent() const { return persistent_; }
    World& world() const { return *world_; }

    Transform& transform() const { return *transform_; }

    template <class T, class... Args>
    requires std::derived_from<T, Component> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    std::size_t componentCount() const { return components_.size(); }
    // No bounds check: i must be below componentCount().
    Component& componentAt(std::size_t i) const { return *components_[i]; }

private:
    friend class World;
    friend class Transform;
    using Match = bool (*)(const Component*);
    GameObject(World& world, std::string name, bool isTemplate);

    Component* Attach(std::unique_ptr<Component> component);
    Component* FindInParents(Match match, bool includeInactive) const;
    Component* FindInChildren(Match match, bool includeInactive) const;
    void CollectInChildren(Match match, bool includeInactive, std::vector<Component*>& out) const;
    static std::vector<Component*> FindAllOfType(Match match, bool includeInactive);
    static GameObject* CopyTree(const GameObject& original, Transform* parent, CloneRemap& remap,
                                std::vector<std::string>& skipped);
    void RefreshActiveInHierarchy();

    // Each T yields its own plain function fitting Match, so the search functions can test for a
    // type they know nothing about. The dynamic_cast also accepts classes derived from T.
    template <class T> static bool Is(const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }
    // Expects a list already filtered by Is<T>; an entry of another type would come out as a null
    // pointer, not be dropped.
    template <class T> static std::vector<T*> Cast(const std::vector<Component*>& in) {
        std::vector<T*> out;
        out.reserve(in.size());
        for (Component* c : in) out.push_back(dynamic_cast<T*>(c));
        return out;
    }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool template_ = false;
    bool persistent_ = false;
    bool dying_ = false;
    // The -1 wraps to the largest size_t, which no real vector index reaches.
    std::size_t worldIndex_ = static_cast<std::size_t>(-1);
    // Non-owning; components_ holds the object. transform() dereferences this unchecked, so it
    // must be set before anyone calls that.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_; // [0] is the Transform
};

template <class T, class... Args>
requires std::derived_from<T, Component> T* GameObject::AddComponent(Args&&... args) {
    static_assert(!std::same_as<T, Transform>, "every object already has its Transform");
    // T's constructor runs before Attach, when the component has no owner yet, so it must not use
    // lookups that go through owner_.
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // T is known only here; afterwards the component is held as a Component pointer. The
    // captureless lambda keeps T's copy constructor reachable. Types that cannot be copied get no
    // cloner from this call.
    if constexpr (std::copy_constructible<T>) {
        component->cloner_ = [](const Component& c) -> std::unique_ptr<Component> {
            // The static_cast holds because the cloner is stored on a component built as exactly
            // T. The copy gets its own life token, as Object's copy constructor makes a new one.
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    return static_cast<T*>(Attach(std::move(component)));
}

// Returns the first match in list order, whatever the active state. A base type can match early:
// asking for Component itself gives entry 0, the Transform. T may also be an interface unrelated
// to Component, which dynamic_cast finds by a cross-cast.
template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

// The search returns a Component pointer, and dynamic_cast rather than static_cast turns it into T
// because T may be an interface outside Component's bases. A null result stays null.
template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    return dynamic_cast<T*>(FindInParents(&Is<T>, includeInactive));
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return dynamic_cast<T*>(FindInChildren(&Is<T>, includeInactive));
}

// The walk appends to one shared vector, so the result keeps the order in which it found the
// components.
template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    CollectInChildren(&Is<T>, includeInactive, found);
    return Cast<T>(found);
}

template <class T> std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    return Cast<T>(FindAllOfType(&Is<T>, includeInactive));
}

// Builds the full list of matches just to take its first entry, so it costs as much as
// FindObjectsOfType; keep the result instead of calling it every frame.
template <class T> T* GameObject::FindObjectOfType(bool includeInactive) {
    std::vector<T*> all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

// Component's lookups forward to its object.
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
// Like the other forwards, this dereferences owner_ unchecked, so the component must already be
// attached.
template <class T> std::vector<T*> Component::GetComponents() const { return owner_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}

} // namespace Engine

#include "engine/core/Transform.h"
