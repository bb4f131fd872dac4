// Queries of PhysicsWorld: rays, sphere casts, overlaps and collider sweeps.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

namespace {

constexpr float kMaxQueryDistance = 100000.0f; // longer rays lose float precision

using Accept = std::function<bool(std::uint32_t slot)>;

// Broadphase-level test shared by every query: a body passes when any of its shapes could.
bool ObjectMayPass(const PhysicsWorld::Impl& impl, const btCollisionObject* obj, const btCollisionObject* self,
                   const Accept& accept) {
    // A sweep or contact test passes its own object as self so it cannot hit itself; ray queries
    // pass null, which then excludes no object.
    if (!obj || obj == self) return false;
    // The second user index is a collider slot on a collider object but a body slot on a body
    // object, so it must not be used before the kind in the first index is known.
    const auto slot = static_cast<std::uint32_t>(obj->getUserIndex2());
    if (obj->getUserIndex() == kColliderObject) return accept(slot);
    if (obj->getUserIndex() != kBodyObject) return false;
    // One acceptable child is enough to let the whole body through. The narrow test may still hit
    // another of its children, which is why each collector runs accept again on the exact slot.
    for (std::uint32_t c : impl.bodies[slot].childCollider)
        if (accept(c)) return true;
    return false;
}

// For a body, Bullet puts the index of the child shape that was hit in m_triangleIndex. On other
// objects that field can be a real triangle number, so the answer there is -1, meaning there is no
// child to look up.
int ChildOf(const btCollisionObject* obj, const btCollisionWorld::LocalShapeInfo* info) {
    return obj->getUserIndex() == kBodyObject && info ? info->m_triangleIndex : -1;
}

// Serves both Raycast and RaycastAll. With collectAll off, each nearer hit shortens the ray and
// replaces best; with it on, the ray keeps its full length and nearest holds one hit per collider.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const PhysicsWorld::Impl& i, Accept a, btVector3 f, btVector3 t, float len, bool all)
        : impl(i), accept(std::move(a)), from(f), to(t), length(len), collectAll(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(impl, static_cast<const btCollisionObject*>(proxy->m_clientObject), nullptr, accept);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* obj = r.m_collisionObject;
        const std::uint32_t slot = impl.ColliderAt(obj, ChildOf(obj, r.m_localShapeInfo));
        // The returned fraction tells Bullet how much of the ray is still of interest. Returning
        // it unchanged makes a refused collider transparent, so what lies behind it can still be
        // found.
        if (slot == UINT32_MAX || !accept(slot)) return m_closestHitFraction;
        const ColliderRecord& rec = impl.colliders[slot];
        // A local normal needs only the object's rotation, since a direction has no position to
        // translate.
        btVector3 n =
            normalInWorldSpace ? r.m_hitNormalLocal : obj->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A zero normal is left as it is, because normalizing it would divide by zero.
        if (n.length2() > 0) n.normalize();
        QueryHit hit;
        hit.point = FromBt(from.lerp(to, r.m_hitFraction));
        hit.normal = FromBt(n);
        // The fraction runs from 0 at the origin to 1 at the ray's end, so 0.25 on a 40 metre ray
        // gives 10 metres.
        hit.distance = r.m_hitFraction * length;
        hit.collider = impl.IdOf(slot);
        if (rec.body != UINT32_MAX) hit.body = {rec.body, impl.bodies[rec.body].generation};
        // Only for a mesh does the index name a triangle; for a child of a body it was already
        // used by ChildOf to find the slot.
        if (rec.type == ShapeType::Mesh && r.m_localShapeInfo) hit.triangleIndex = r.m_localShapeInfo->m_triangleIndex;
        hit.userData = rec.userData;
        if (collectAll) {
            // A ray can cross several triangles of one mesh, so only the nearest is kept for each
            // slot: on a 10 metre ray, a hit at fraction 0.6 stores 6 metres and a later one at
            // 0.3 replaces it with 3.
            auto it = nearest.find(slot);
            if (it == nearest.end() || hit.distance < it->second.distance) nearest[slot] = hit;
            return m_closestHitFraction;
        }
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            // hasHit() tests this pointer, and Raycast relies on it. The collectAll path returns
            // before setting it, so RaycastAll reads nearest instead.
            m_collisionObject = obj;
            best = hit;
        }
        return m_closestHitFraction;
    }

    const PhysicsWorld::Impl& impl;
    Accept accept;
    btVector3 from, to;
    float length;
    bool collectAll;
    QueryHit best;
    std::map<std::uint32_t, QueryHit> nearest;
};

// Keeps the first surface that a moving convex shape meets. SphereCast uses it with no object of
// its own and without skipLeaving; SweepCollider passes the swept object and turns skipLeaving on.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const PhysicsWorld::Impl& i, Accept a, const btCollisionObject* s, btVector3 dir, bool leaving)
        : impl(i), accept(std::move(a)), self(s), direction(dir), skipLeaving(leaving) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(impl, static_cast<const btCollisionObject*>(proxy->m_clientObject), self, accept);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* obj = r.m_hitCollisionObject;
        const std::uint32_t slot = impl.ColliderAt(obj, ChildOf(obj, r.m_localShapeInfo));
        // As with rays, an unchanged fraction lets the sweep go on past a collider that is
        // refused.
        if (slot == UINT32_MAX || !accept(slot)) return m_closestHitFraction;
        btVector3 n =
            normalInWorldSpace ? r.m_hitNormalLocal : obj->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        // A surface the shape moves away from cannot stop it.
        if (skipLeaving && n.dot(direction) >= 0) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            hit.fraction = r.m_hitFraction;
            hit.point = FromBt(r.m_hitPointLocal);
            hit.normal = FromBt(n);
            hit.collider = impl.IdOf(slot);
            hit.userData = impl.colliders[slot].userData;
            found = true;
        }
        return m_closestHitFraction;
    }

    const PhysicsWorld::Impl& impl;
    Accept accept;
    const btCollisionObject* self;
    btVector3 direction;
    bool skipLeaving;
    SweepHit hit;
    // Set only together with hit, so a caller can tell a real result from the default values in
    // hit.
    bool found = false;
};

// Gathers touching colliders in two forms from one contact test: order lists each collider once
// for the overlap queries, while penetrations has one entry per contact point, so a collider can
// appear there several times.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const PhysicsWorld::Impl& i, Accept a, const btCollisionObject* q)
        : impl(i), accept(std::move(a)), query(q) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(impl, static_cast<const btCollisionObject*>(proxy->m_clientObject), query, accept);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Contact points may be reported while the surfaces are still apart. Exact touching, at
        // distance 0, counts as an overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // Bullet may hand over the pair in either order, so the query's side decides which object,
        // which child index and which normal direction to use.
        const bool queryIsA = w0->getCollisionObject() == query;
        const btCollisionObject* other = queryIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        const int child = other->getUserIndex() == kBodyObject ? (queryIsA ? index1 : index0) : -1;
        const std::uint32_t slot = impl.ColliderAt(other, child);
        if (slot == UINT32_MAX || !accept(slot)) return 0;
        // The set rejects repeats and the vector keeps the order in which colliders were first
        // found.
        if (found.insert(slot).second) order.push_back(slot);
        // Bullet's normal points from B towards A. Flipping it when the query is B makes it point
        // from the other collider towards the query in both cases. The sign change turns a
        // distance of -0.02 into a depth of 0.02.
        penetrations.push_back(
            {FromBt(queryIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB), -cp.getDistance(), impl.IdOf(slot)});
        return 0;
    }

    const PhysicsWorld::Impl& impl;
    Accept accept;
    const btCollisionObject* query;
    std::set<std::uint32_t> found;
    std::vector<std::uint32_t> order;
    std::vector<Penetration> penetrations;
};

// Rejects what would put NaN into the ray, including a zero direction, which has no unit vector.
// An infinite maxDistance is allowed because the callers cut it to kMaxQueryDistance.
bool ValidRay(Vector3 origin, Vector3 direction, float maxDistance) {
    return std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) &&
           std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(direction.z) &&
           direction.SqrMagnitude() > 0.0f && maxDistance > 0.0f && !std::isnan(maxDistance);
}

} // namespace

std::optional<QueryHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, unsigned mask,
                                              QueryTriggerInteraction triggers) const {
    impl_->RefreshStaleBounds(false);
    if (!ValidRay(origin, direction, maxDistance)) return std::nullopt;
    const float length = std::min(maxDistance, kMaxQueryDistance);
    // Only the heading of direction matters: (0, 0, 5) with a length of 20 ends 20 metres along z,
    // not 100.
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction.Normalized() * length);
    RayCollector cb(
        *impl_, [&](std::uint32_t s) { return impl_->QueryAccepts(s, mask, triggers); }, from, to, length, false);
    impl_->world->rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    return cb.best;
}

std::vector<QueryHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, unsigned mask,
                                               QueryTriggerInteraction triggers) const {
    impl_->RefreshStaleBounds(false);
    if (!ValidRay(origin, direction, maxDistance)) return {};
    const float length = std::min(maxDistance, kMaxQueryDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction.Normalized() * length);
    RayCollector cb(
        *impl_, [&](std::uint32_t s) { return impl_->QueryAccepts(s, mask, triggers); }, from, to, length, true);
    impl_->world->rayTest(from, to, cb);
    std::vector<QueryHit> hits;
    for (auto& [slot, hit] : cb.nearest) hits.push_back(hit);
    // The map yields hits in slot order, so they are sorted nearest first here. Hits at equal
    // distance come out in no particular order, as std::sort is not stable.
    std::sort(hits.begin(), hits.end(), [](const QueryHit& a, const QueryHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<QueryHit> PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                 unsigned mask, QueryTriggerInteraction triggers) const {
    impl_->RefreshStaleBounds(false);
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones.
    if (!ValidRay(origin, direction, maxDistance) || !(radius > 0.0f) || !std::isfinite(radius)) return std::nullopt;
    const float length = std::min(maxDistance, kMaxQueryDistance);
    const Vector3 dir = direction.Normalized();
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    // Like a ray, a cast does not report what it starts inside (a character
    // probing above its head from within its own capsule, say).
    std::set<std::uint32_t> startsInside;
    // The same mask and trigger setting are used, so this finds just the colliders the cast could
    // otherwise report. One that the sphere merely touches at its start is found too, and is then
    // ignored for the whole cast.
    for (ColliderId id : OverlapSphere(origin, radius, mask, triggers)) startsInside.insert(id.index);
    SweepCollector cb(
        *impl_, [&](std::uint32_t s) { return !startsInside.count(s) && impl_->QueryAccepts(s, mask, triggers); },
        nullptr, ToBt(dir), false);
    impl_->world->convexSweepTest(&sphere, from, to, cb);
    if (!cb.found) return std::nullopt;
    QueryHit hit;
    hit.point = cb.hit.point;
    hit.normal = cb.hit.normal;
    // This is how far the sphere's centre travels, not the distance to the contact point: a sphere
    // of radius 0.5 cast 20 metres straight at a wall 10 metres away stops at fraction 0.475,
    // giving 9.5.
    hit.distance = cb.hit.fraction * length;
    hit.collider = cb.hit.collider;
    hit.userData = cb.hit.userData;
    // A SweepHit carries no body, so it is looked up from the collider. The triangle index keeps
    // its default of -1, even on a mesh.
    hit.body = GetColliderBody(hit.collider);
    return hit;
}

namespace {

std::vector<ColliderId> Overlap(const PhysicsWorld::Impl& impl, btCollisionShape& shape, const btTransform& pose,
                                unsigned mask, QueryTriggerInteraction triggers) {
    // The probe is never added to the world and lives only for this call, so shape has to outlast
    // the call but no longer.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCollector cb(
        impl, [&](std::uint32_t s) { return impl.QueryAccepts(s, mask, triggers); }, &probe);
    impl.world->contactTest(&probe, cb);
    std::vector<ColliderId> out;
    // Slots can be reused, so callers get ids that also carry the generation.
    for (std::uint32_t s : cb.order) out.push_back(impl.IdOf(s));
    return out;
}

} // namespace

std::vector<ColliderId> PhysicsWorld::OverlapSphere(Vector3 center, float radius, unsigned mask,
                                                    QueryTriggerInteraction triggers) const {
    impl_->RefreshStaleBounds(false);
    // ValidRay is borrowed to check the centre alone; the up vector and the distance of 1 are
    // fillers that pass.
    if (!ValidRay(center, Vector3::Up(), 1.0f) || !(radius > 0.0f) || !std::isfinite(radius)) return {};
    btSphereShape sphere(radius);
    return Overlap(*impl_, sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), mask, triggers);
}

std::vector<ColliderId> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                                 unsigned mask, QueryTriggerInteraction triggers) const {
    impl_->RefreshStaleBounds(false);
    if (!ValidRay(center, Vector3::Up(), 1.0f) || !(halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0))
        return {};
    btBoxShape box(ToBt(halfExtents));
    return Overlap(*impl_, box, btTransform(ToBt(rotation.Normalized()), ToBt(center)), mask, triggers);
}

// Reports what would stop the collider on a straight move to the given position, without moving
// it. An empty result means a free path, a move too short to test or a collider that cannot be
// swept; only the last is logged.
std::optional<SweepHit> PhysicsWorld::SweepCollider(ColliderId id, Vector3 to) const {
    impl_->RefreshStaleBounds(false);
    const ColliderRecord* rec = impl_->Find(id);
    if (!rec || !rec->object || !rec->shape->isConvex()) {
        Log::Error("PhysicsWorld: only a convex collider with its own object can be swept");
        return std::nullopt;
    }
    const btTransform from = rec->object->getWorldTransform();
    // Copying the start pose keeps the rotation, so the sweep is a pure translation.
    btTransform target = from;
    target.setOrigin(ToBt(to));
    const btVector3 delta = target.getOrigin() - from.getOrigin();
    // The limit is on the squared length, so moves under a millionth of a metre are dropped. This
    // also keeps normalized() below from dividing by zero.
    if (delta.length2() < 1e-12f) return std::nullopt;
    const std::uint32_t self = id.index;
    // The final true turns on skipLeaving. Over a floor with normal (0, 1, 0), a sideways move
    // gives a dot product of 0 and the floor is ignored, while a move straight down gives -1 and
    // the floor can stop it.
    SweepCollector cb(
        *impl_,
        [&](std::uint32_t s) {
            const ColliderRecord& c = impl_->colliders[s];
            return c.alive && c.enabled && !c.isTrigger && s != self && impl_->CollidersMayCollide(self, s);
        },
        rec->object.get(), delta.normalized(), true);
    impl_->world->convexSweepTest(static_cast<const btConvexShape*>(rec->shape.get()), from, target, cb);
    if (!cb.found) return std::nullopt;
    return cb.hit;
}

// Lists how deep the collider sits in others it may collide with, using the filter of
// SweepCollider. Each normal points towards this collider, so it is the direction that pushes it
// out.
std::vector<Penetration> PhysicsWorld::Penetrations(ColliderId id) const {
    impl_->RefreshStaleBounds(false);
    const ColliderRecord* rec = impl_->Find(id);
    // Unlike SweepCollider, this stays silent for an unknown id or a collider without its own
    // object, and needs no convex shape.
    if (!rec || !rec->object) return {};
    const std::uint32_t self = id.index;
    OverlapCollector cb(
        *impl_,
        [&](std::uint32_t s) {
            const ColliderRecord& c = impl_->colliders[s];
            return c.alive && c.enabled && !c.isTrigger && s != self && impl_->CollidersMayCollide(self, s);
        },
        rec->object.get());
    impl_->world->contactTest(rec->object.get(), cb);
    return cb.penetrations;
}

} // namespace Engine
