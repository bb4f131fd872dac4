/*
 * Each fixed step pushes scene changes into the physics world, steps it, writes the simulated
 * poses back to the transforms and then calls the contact and trigger hooks. Colliders are grouped
 * by transform in watched slots; a changed transform queues its slot once, and the next step syncs
 * only the queued slots. Freed slots are reused, so a collider's stored slot is good only while it
 * is registered. Ignored pairs are kept here as references to the components, so they can be
 * applied again after a collider gets a new handle.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

namespace {

template <class T> void Remove(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Counts the ancestors: a root gives 0, its grandchild 2.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

// Hooks go to the collider's object and, when its body sits on another object, to that one too.
template <class Deliver> void ForEachReceiver(Collider& c, Deliver deliver) {
    GameObject& own = c.gameObject();
    // The count is read again on every turn because a hook may change the component list.
    for (std::size_t i = 0; i < own.componentCount(); ++i) deliver(own.componentAt(i));
    // The body's object is skipped when it is the collider's own, or its components would get the
    // same hook twice.
    if (Rigidbody* r = c.attachedRigidbody(); r && &r->gameObject() != &own)
        for (std::size_t i = 0; i < r->gameObject().componentCount(); ++i) deliver(r->gameObject().componentAt(i));
}

} // namespace

PhysicsSystem::~PhysicsSystem() {
    // The world's objects go before its systems, each collider taking its
    // watch along; any left must not call into a system that is gone.
    for (const Watched& w : watched_)
        if (!w.colliders.empty()) w.colliders.front()->transform().SetObserver(nullptr);
}

PhysicsSystem* PhysicsSystem::Current() {
    PhysicsSystem* s = World::Get<PhysicsSystem>();
    if (!s) {
        // The static flag limits the warning to one per run, whichever component asks first.
        static bool warned = false;
        if (!warned) Log::Warning("Physics components need a PhysicsSystem on the world; they do nothing without one");
        warned = true;
    }
    return s;
}

void PhysicsSystem::TransformChanged(std::uint32_t slot) {
    Watched& w = watched_[slot];
    // The flag keeps a slot from entering changed_ twice, however often its transform moves
    // between steps. SyncBeforeStep clears it.
    if (w.queued) return;
    w.queued = true;
    changed_.push_back(slot);
}

// A collider knows its slot, so placing and removing pieces stays constant
// time however many colliders there are.
void PhysicsSystem::Register(Collider& c) {
    if (c.watchSlot_ != Collider::kNoSlot) return;
    Transform& t = c.transform();
    std::uint32_t slot = t.observerSlot();
    // The transform's slot number means something here only if this system is its observer. If so,
    // another collider on the same transform already has a slot, and this one joins it.
    if (t.observer() != this) {
        if (freeWatched_.empty()) {
            slot = static_cast<std::uint32_t>(watched_.size());
            watched_.emplace_back();
        } else {
            slot = freeWatched_.back();
            freeWatched_.pop_back();
        }
        t.SetObserver(this, slot);
    }
    watched_[slot].colliders.push_back(&c);
    c.watchSlot_ = slot;
    // Queued by hand, since a new collider needs a first sync even if its transform never moves.
    TransformChanged(slot);
}

void PhysicsSystem::Unregister(Collider& c) {
    const std::uint32_t slot = c.watchSlot_;
    if (slot == Collider::kNoSlot) return;
    c.watchSlot_ = Collider::kNoSlot;
    Watched& w = watched_[slot];
    std::erase(w.colliders, &c);
    // Other colliders on this transform still need the slot and the observer.
    if (!w.colliders.empty()) return;
    // A queued slot stays queued: whoever takes it next is synced once more, which costs nothing.
    c.transform().SetObserver(nullptr);
    freeWatched_.push_back(slot);
}

void PhysicsSystem::Resync(const Collider& c) {
    if (c.watchSlot_ != Collider::kNoSlot) TransformChanged(c.watchSlot_);
}

void PhysicsSystem::Register(Rigidbody& r) {
    // Registering twice has no effect, so a body is not synced or written back twice in a step.
    if (std::find(bodies_.begin(), bodies_.end(), &r) == bodies_.end()) bodies_.push_back(&r);
}
void PhysicsSystem::Unregister(Rigidbody& r) { Remove(bodies_, &r); }
void PhysicsSystem::Register(Joint& j) {
    if (std::find(joints_.begin(), joints_.end(), &j) == joints_.end()) joints_.push_back(&j);
}
void PhysicsSystem::Unregister(Joint& j) { Remove(joints_, &j); }

void PhysicsSystem::RebindColliders(GameObject& root) {
    for (Collider* c : root.GetComponentsInChildren<Collider>(true))
        if (c->isActiveAndEnabled()) c->Rebuild();
}

void PhysicsSystem::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    // Drops any entry for this pair, in either order, along with entries whose collider is gone. A
    // repeated call therefore leaves one entry, and ignore set to false leaves none.
    std::erase_if(ignored_, [&](const auto& p) {
        return !p.first || !p.second || (p.first == &a && p.second == &b) || (p.first == &b && p.second == &a);
    });
    if (ignore) ignored_.emplace_back(Ref<Collider>(a), Ref<Collider>(b));
    // If either collider has no physics side yet, the stored pair waits for ApplyIgnores.
    if (a.created() && b.created()) world_.IgnoreCollision(a.id(), b.id(), ignore);
}

bool PhysicsSystem::IsIgnoringCollision(const Collider& a, const Collider& b) const {
    for (const auto& [x, y] : ignored_)
        if ((x.Get() == &a && y.Get() == &b) || (x.Get() == &b && y.Get() == &a)) return true;
    return false;
}

void PhysicsSystem::ApplyIgnores(Collider& c) {
    for (const auto& [x, y] : ignored_) {
        // Picks the partner when c is on either side of the pair, or null when c is not in it or
        // the partner is gone.
        Collider* other = x.Get() == &c ? y.Get() : (y.Get() == &c ? x.Get() : nullptr);
        if (other && other->created() && c.created()) world_.IgnoreCollision(c.id(), other->id(), true);
    }
}

void PhysicsSystem::SyncBeforeStep() {
    // Bodies are synced before colliders, and joints come last because they connect bodies.
    for (Rigidbody* r : bodies_) r->SyncFromTransform();
    // Syncing moves only the physics side, never a transform or a list.
    for (std::size_t i = 0; i < changed_.size(); ++i) {
        Watched& w = watched_[changed_[i]];
        w.queued = false;
        for (Collider* c : w.colliders) c->SyncToTransform();
    }
    changed_.clear();
    // Looping over a copy keeps the iteration valid should creating a joint change the list.
    const std::vector<Joint*> joints = joints_;
    for (Joint* j : joints) j->EnsureCreated();
}

void PhysicsSystem::WriteBackBodies() {
    // Parents first, so a child body's pose is not shifted by its parent's afterwards.
    std::vector<Rigidbody*> order;
    for (Rigidbody* r : bodies_)
        if (!r->isKinematic()) order.push_back(r); // kinematic bodies follow their transforms, never the reverse
    // A body at depth 0 is written before one at depth 2; bodies of equal depth keep their
    // registration order.
    std::stable_sort(order.begin(), order.end(),
                     [](Rigidbody* a, Rigidbody* b) { return Depth(a->transform()) < Depth(b->transform()); });
    for (Rigidbody* r : order) r->WriteToTransform();
}

void PhysicsSystem::DeliverEvents() {
    // Copies: hooks may create, disable or destroy colliders.
    const std::vector<ContactEvent> contacts = world_.contactEvents();
    const std::vector<TriggerEvent> triggers = world_.triggerEvents();
    for (const ContactEvent& e : contacts) {
        auto* a = static_cast<Collider*>(e.userDataA);
        auto* b = static_cast<Collider*>(e.userDataB);
        if (!a || !b) continue;
        // A hook run for the first side may destroy either collider. The references are read again
        // for the second side, which is skipped if one has gone.
        const Ref<Collider> refA(a), refB(b);
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? refA.Get() : refB.Get();
            Collider* other = side == 0 ? refB.Get() : refA.Get();
            if (!self || !other) continue;
            Collision c;
            c.collider = other;
            c.gameObject = &other->gameObject();
            // The event's velocity is a minus b and its normals point from b to a. Both are
            // negated for b, so each side sees values relative to itself: if a rests on floor b
            // with normal (0, 1, 0), the floor's hooks get (0, -1, 0).
            c.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
            for (const ContactPointData& p : e.contacts)
                c.contacts.push_back({p.point, side == 0 ? p.normal : -p.normal, p.separation});
            ForEachReceiver(*self, [&](Component& comp) {
                if (e.phase == EventPhase::Begin)
                    comp.OnCollisionEnter(c);
                else if (e.phase == EventPhase::Stay)
                    comp.OnCollisionStay(c);
                else
                    comp.OnCollisionExit(c);
            });
        }
    }
    for (const TriggerEvent& e : triggers) {
        const Ref<Collider> trigger(static_cast<Collider*>(e.triggerUserData));
        const Ref<Collider> other(static_cast<Collider*>(e.otherUserData));
        if (!trigger || !other) continue;
        // Both objects are told, so the collider entering a trigger gets the hooks as well as the
        // trigger.
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? trigger.Get() : other.Get();
            Collider* them = side == 0 ? other.Get() : trigger.Get();
            if (!self || !them) continue;
            ForEachReceiver(*self, [&](Component& comp) {
                if (e.phase == EventPhase::Begin)
                    comp.OnTriggerEnter(*them);
                else if (e.phase == EventPhase::Stay)
                    comp.OnTriggerStay(*them);
                else
                    comp.OnTriggerExit(*them);
            });
        }
    }
}

// The order matters: the world must see this frame's transforms before it steps, and hooks run
// last so that they read poses already written back.
void PhysicsSystem::FixedStep(float dt) {
    SyncBeforeStep();
    world_.Step(dt);
    WriteBackBodies();
    DeliverEvents();
}

} // namespace Engine
