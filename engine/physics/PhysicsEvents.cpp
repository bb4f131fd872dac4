// Contact and trigger events of PhysicsWorld, read from Bullet's manifolds after each step.
#include <map>
#include <set>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

namespace {

// Points this far apart still count as touching: Bullet keeps resting contacts
// at a small positive distance.
constexpr float kTouchDistance = 0.01f;

// A collider without a body counts as standing still. The speed from before the step is used
// because the solver has already changed the current one by the time contacts are read.
btVector3 VelocityBeforeStep(const PhysicsWorld::Impl& impl, const ColliderRecord& c) {
    return c.body == UINT32_MAX ? btVector3(0, 0, 0) : impl.bodies[c.body].velocityBeforeStep;
}

} // namespace

// Compares the pairs found now with those kept from the previous step: found in both is Stay, only
// now is Begin, only before is End. Solid pairs are kept in touching, trigger pairs in
// overlapping.
void PhysicsWorld::Impl::CollectEvents() {
    contactEvents.clear();
    triggerEvents.clear();
    std::map<PairKey, ContactEvent> nowTouching;
    std::set<PairKey> nowOverlapping;
    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            const std::uint32_t sa = ColliderAt(a, a->getUserIndex() == kBodyObject ? pt.m_index0 : -1);
            const std::uint32_t sb = ColliderAt(b, b->getUserIndex() == kBodyObject ? pt.m_index1 : -1);
            if (sa == UINT32_MAX || sb == UINT32_MAX || sa == sb) continue;
            const ColliderRecord& ca = colliders[sa];
            const ColliderRecord& cb = colliders[sb];
            // The smaller slot goes first, so slots 7 and 3 give the key {3, 7} in whichever order
            // the manifold lists them.
            const PairKey key{std::min(sa, sb), std::max(sa, sb)};
            if (ca.isTrigger || cb.isTrigger) {
                // Triggers need a real overlap, without the margin solid contacts get: at a
                // distance of 0.005 a solid pair touches but a trigger pair does not.
                if (pt.getDistance() <= 0.0f) nowOverlapping.insert(key);
                continue;
            }
            if (pt.getDistance() > kTouchDistance) continue;
            // A pair can have several points and manifolds. The first point fixes which side is a,
            // later ones just add contacts.
            auto [it, fresh] = nowTouching.try_emplace(key);
            ContactEvent& e = it->second;
            if (fresh) {
                e.a = IdOf(sa);
                e.b = IdOf(sb);
                e.userDataA = ca.userData;
                e.userDataB = cb.userData;
                e.relativeVelocity = FromBt(VelocityBeforeStep(*this, ca) - VelocityBeforeStep(*this, cb));
            }
            // Another manifold may list the same pair the other way round. Flipping its normal
            // keeps every contact of the event pointing from b towards a.
            const bool sameOrder = e.a.index == sa;
            const btVector3 n = sameOrder ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            e.contacts.push_back(
                {FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), FromBt(n), pt.getDistance()});
        }
    }
    for (auto& [key, e] : nowTouching) {
        e.phase = touching.count(key) ? EventPhase::Stay : EventPhase::Begin;
        contactEvents.push_back(e);
    }
    for (const auto& [key, unused] : touching) {
        if (nowTouching.count(key)) continue;
        // An End event has no contacts. Its a is the lower slot, while Begin and Stay follow the
        // manifold, so the sides may swap between events.
        ContactEvent e;
        e.phase = EventPhase::End;
        e.a = IdOf(key.a);
        e.b = IdOf(key.b);
        e.userDataA = colliders[key.a].userData;
        e.userDataB = colliders[key.b].userData;
        contactEvents.push_back(std::move(e));
    }
    // Replaced only after the End events are made, which need the old set.
    touching.clear();
    for (const auto& [key, e] : nowTouching) touching[key] = 1;

    auto triggerEvent = [this](const PairKey& key, EventPhase phase) {
        const bool aIsTrigger = colliders[key.a].isTrigger;
        // If both are triggers, the lower slot takes the trigger's place and the pair still gives
        // one event.
        const std::uint32_t t = aIsTrigger ? key.a : key.b, o = aIsTrigger ? key.b : key.a;
        triggerEvents.push_back({phase, IdOf(t), IdOf(o), colliders[t].userData, colliders[o].userData});
    };
    for (const PairKey& key : nowOverlapping)
        triggerEvent(key, overlapping.count(key) ? EventPhase::Stay : EventPhase::Begin);
    for (const auto& [key, unused] : overlapping)
        if (!nowOverlapping.count(key)) triggerEvent(key, EventPhase::End);
    overlapping.clear();
    for (const PairKey& key : nowOverlapping) overlapping[key] = 1;
}

} // namespace Engine
