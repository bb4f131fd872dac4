#pragma once
// Base of every behaviour attached to a game object. The engine calls the
// hooks below at the points listed in World.h; a component overrides the ones
// it needs. Components are added with GameObject::AddComponent<T>(args...) and
// copied by Instantiate through their copy constructor, so a component's
// settings are its data members and a new component type needs no
// registration. Refs held by a component that point inside the copied
// hierarchy are redirected to the copies.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Collision.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {

class Collider;
class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    // The object's name and tag.
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an active object, and its creation hooks have run.
    bool isActiveAndEnabled() const { return enabledNotified_; }
    // Its first-run hook (Start) has run.
    bool started() const { return started_; }

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Starts at once and runs to its first wait. Refused (with a warning) on
    // an inactive object, as nothing would ever resume it.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The world stops calling a per-frame hook on a type whose first call ran
    // these defaults, so an override must not call them.
    virtual void Update() { defaultHooksRun_ |= kUpdateHook; }
    virtual void FixedUpdate() { defaultHooksRun_ |= kFixedUpdateHook; }
    virtual void LateUpdate() { defaultHooksRun_ |= kLateUpdateHook; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // Contact hooks, fed by the physics module.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    // Every physics step after the enter step while the two still overlap.
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // A copy of this component with the same settings and no owner; null when
    // its type cannot be copied.
    std::unique_ptr<Component> Clone() const { return cloner_ ? cloner_(*this) : nullptr; }

protected:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_), cloner_(o.cloner_) {}

private:
    friend class GameObject;
    friend class World;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    static constexpr unsigned char kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;
    static constexpr int kFrameHookCount = 3;

    // Runs the creation hooks if the object is active: Awake once, then OnEnable.
    void Activate();
    // OnDisable if OnEnable ran, and stops the routines.
    void Deactivate();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledNotified_ = false;
    bool started_ = false;
    bool creationPending_ = false; // created in a batch whose hooks run when it closes
    bool dying_ = false;
    std::size_t worldIndex_ = static_cast<std::size_t>(-1);
    std::size_t hookIndex_[kFrameHookCount] = {static_cast<std::size_t>(-1), static_cast<std::size_t>(-1),
                                               static_cast<std::size_t>(-1)};
    unsigned char defaultHooksRun_ = 0;
    unsigned char parkedHooks_ = 0; // frame hook lists it left while disabled or inactive
    Cloner cloner_ = nullptr;
};

} // namespace Engine

#include "engine/core/GameObject.h"
