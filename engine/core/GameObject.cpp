/*
 * Builds game objects, spreads activation down the hierarchy, searches the current world and
 * copies object trees. The world owns the objects and each object owns its components, so callers
 * get plain pointers. Attaching a component to a live object registers it, then runs its creation
 * hooks at once or queues it while a batch is open. Instantiate relies on that queue: the tree is
 * copied, its inner references redirected and its root placed before the batch closes.
 */
#include "engine/core/GameObject.h"

#include "engine/core/CloneRemap.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

// Aborts instead of returning null, so the static functions can use the result unchecked.
World& CurrentWorld() {
    World* w = World::Current();
    if (!w) {
        Log::Error("[GameObject] - no world is running; create an Engine::World first");
        std::abort();
    }
    return *w;
}

} // namespace

GameObject::GameObject(World& world, std::string name, bool isTemplate)
    : world_(&world), name_(std::move(name)), template_(isTemplate) {
    // The transform takes index 0, which CopyTree relies on when it starts at 1. It bypasses
    // Attach, so it is neither registered nor activated here.
    auto t = std::make_unique<Transform>();
    t->owner_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World& world = CurrentWorld();
    std::unique_ptr<GameObject> o(new GameObject(world, std::move(name), false));
    // Taken before the move below, which hands ownership to the world and leaves the unique_ptr
    // empty.
    GameObject* raw = o.get();
    world.AddObject(std::move(o));
    if (parent) raw->transform_->SetParent(parent, false);
    return raw;
}

GameObject* GameObject::CreateTemplate(std::string name, Transform* parent) {
    World& world = CurrentWorld();
    std::unique_ptr<GameObject> o(new GameObject(world, std::move(name), true));
    GameObject* raw = o.get();
    world.AddObject(std::move(o));
    if (parent) raw->transform_->SetParent(parent, false);
    return raw;
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    // A template's components are stored but not registered, and Activate refuses them as well, so
    // their hooks stay silent.
    if (template_ || dying_) return c;
    world_->RegisterComponent(*c);
    world_->NotifyComponentAdded(*c);
    if (world_->batchDepth_ > 0) {
        // Makes Activate return early, so a SetActive or a new parent during the batch cannot run
        // Awake on a half-built tree.
        c->creationPending_ = true;
        world_->batchPending_.push_back(c);
    } else {
        c->Activate();
    }
    return c;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("[GameObject] - layer " + std::to_string(layer) + " is outside 0..31; '" + name_ + "' keeps layer " +
                   std::to_string(layer_));
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    if (transform_) transform_->NotifyObserver();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_->parent();
    const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // Descendants depend on this object only through the cached state, so when it does not change
    // the whole subtree can be skipped.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: hooks may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (activeInHierarchy_ != now) return; // a hook flipped the state again; that call finished the work
        if (now)
            components_[i]->Activate();
        else
            components_[i]->Deactivate();
    }
    // Children come after this object's own components and combine the new state with their own
    // flag. When a parent is switched back on, a child with activeSelf_ false still computes false
    // and stops there.
    for (std::size_t i = 0; i < transform_->children_.size(); ++i)
        transform_->children_[i]->gameObject().RefreshActiveInHierarchy();
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform_->root();
    if (root != object->transform_)
        Log::Warning("[GameObject] - DontDestroyOnLoad only works for root objects; keeping the root of '" +
                     object->name_ + "'");
    root->gameObject().persistent_ = true;
}

GameObject* GameObject::Find(std::string_view name) {
    // Slots can be null, hence the test. With several matches the first in the world's list wins;
    // inactive objects do not match.
    for (auto& o : CurrentWorld().objects_)
        if (o && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto& o : CurrentWorld().objects_)
        if (o && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& o : CurrentWorld().objects_)
        if (o && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

std::vector<Component*> GameObject::FindAllOfType(Match match, bool includeInactive) {
    std::vector<Component*> out;
    for (auto& o : CurrentWorld().objects_) {
        if (!o || (!includeInactive && !o->activeInHierarchy_)) continue;
        for (auto& c : o->components_)
            if (match(c.get())) out.push_back(c.get());
    }
    return out;
}

Component* GameObject::FindInParents(Match match, bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        // Skips this level but keeps climbing, because an inactive object can still have active
        // ancestors.
        if (!includeInactive && !o.activeInHierarchy_) continue;
        for (auto& c : o.components_)
            if (match(c.get())) return c.get();
    }
    return nullptr;
}

Component* GameObject::FindInChildren(Match match, bool includeInactive) const {
    // Ends the whole branch, since nothing below an inactive object is active. Otherwise the
    // search is depth-first: own components, then each child's full subtree.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (auto& c : components_)
        if (match(c.get())) return c.get();
    for (Transform* child : transform_->children())
        if (Component* c = child->gameObject().FindInChildren(match, includeInactive)) return c;
    return nullptr;
}

// Same order as FindInChildren; results are appended without clearing, so the recursion can share
// one vector.
void GameObject::CollectInChildren(Match match, bool includeInactive, std::vector<Component*>& out) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (match(c.get())) out.push_back(c.get());
    for (Transform* child : transform_->children()) child->gameObject().CollectInChildren(match, includeInactive, out);
}

// Copies one object and its subtree, components included; the caller's batch
// holds the creation hooks back until the whole copy exists.
GameObject* GameObject::CopyTree(const GameObject& original, Transform* parent, CloneRemap& remap,
                                 std::vector<std::string>& skipped) {
    // Create makes an ordinary object even when the original is a template, which is how a
    // template yields a live instance.
    GameObject* copy = Create(original.name(), nullptr);
    copy->SetTag(original.tag());
    copy->SetLayer(original.layer());
    Transform& t = copy->transform();
    const Transform& ot = original.transform();
    t.SetLocalPosition(ot.localPosition());
    t.SetLocalRotation(ot.localRotation());
    t.SetLocalScale(ot.localScale());
    if (parent) t.SetParent(parent, false);
    // Copies the object's own flag, not its state in the hierarchy, so an original that is off
    // only because of its parent gives a copy that can be active elsewhere.
    if (!original.activeSelf()) copy->SetActive(false);
    remap.Map(original, *copy);
    remap.Map(ot, t);
    // Index 0 is the transform, whose values were copied by hand above.
    for (std::size_t i = 1; i < original.componentCount(); ++i) {
        const Component& oc = original.componentAt(i);
        std::unique_ptr<Component> cc = oc.Clone();
        if (!cc) {
            // Collected rather than logged, so the rest of the tree is still copied and
            // Instantiate can report under the root's name.
            skipped.push_back(TypeName(typeid(oc)));
            continue;
        }
        // Must precede Attach, which takes the pointer and leaves cc empty.
        remap.Map(oc, *cc);
        copy->Attach(std::move(cc));
    }
    for (Transform* child : ot.children()) CopyTree(child->gameObject(), &t, remap, skipped);
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject& original) {
    return Instantiate(original, original.transform().position(), original.transform().rotation(), nullptr);
}

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    // Holds the hooks back until the parent and local pose are set; the batch opened by the inner
    // call nests inside this one.
    World::Batch batch(CurrentWorld());
    GameObject* copy = Instantiate(original, original.transform().position(), original.transform().rotation(), nullptr);
    if (parent) {
        copy->transform_->SetParent(parent, worldPositionStays);
        // The inner call gave the root the original's world pose, which would now be read as
        // local. With an unrotated, unscaled parent at x = 10 and the original at local x = 1, the
        // copy would hold 11; this puts back 1.
        if (!worldPositionStays) {
            copy->transform_->SetLocalPosition(original.transform().localPosition());
            copy->transform_->SetLocalRotation(original.transform().localRotation());
        }
    }
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                    Transform* parent) {
    World::Batch batch(CurrentWorld());
    GameObject* copy = nullptr;
    std::vector<std::string> skipped;
    {
        // The remap lives only for the copying, so references copied later by hooks are not
        // tracked by it. Apply comes after CopyTree because a reference may point to a part of the
        // tree copied after it.
        CloneRemap remap;
        // Copied without the parent: if that lies inside the original, attaching now would add the
        // copy to the children still being walked, and the recursion would not end.
        copy = CopyTree(original, nullptr, remap, skipped);
        remap.Apply();
    }
    // Only the root is renamed; the objects below it keep their names.
    copy->name_ = original.name_ + "(Clone)";
    if (parent) copy->transform_->SetParent(parent, false);
    // Comes after parenting, so the given pose is not shifted by the parent's own.
    copy->transform_->SetPositionAndRotation(position, rotation);
    for (const std::string& type : skipped)
        Log::Error("[GameObject] - Instantiate of '" + original.name_ + "' skipped a component of type " + type +
                   " that cannot be copied");
    return copy;
}

} // namespace Engine
