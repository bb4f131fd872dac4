/*
 * Looks up the physics system of the current World on each call and passes the query or setting on
 * to it. Results come back as raw hits or collider ids, whose user data is turned back into the
 * Collider component that made them; results without user data are dropped. No state is kept
 * between calls, so a change of World takes effect at the next call.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

namespace {

// Null when the current World has no physics system, so callers test the result before using it.
PhysicsWorld* Scene() {
    PhysicsSystem* s = World::Get<PhysicsSystem>();
    return s ? &s->world() : nullptr;
}

RaycastHit ToSceneHit(const QueryHit& q) {
    RaycastHit h;
    h.point = q.point;
    h.normal = q.normal;
    h.distance = q.distance;
    h.triangleIndex = q.triangleIndex;
    // The cast is right only for a pointer stored as Collider*, which is what
    // Collider::CreateHandle puts in userData.
    h.collider = static_cast<Collider*>(q.userData);
    // Found by walking up the transforms at the time of the query, not read from the body the
    // collider was created on.
    h.rigidbody = h.collider ? h.collider->attachedRigidbody() : nullptr;
    return h;
}

// Keeps the order of the ids but can return fewer entries, as ids without user data are skipped.
std::vector<Collider*> ToColliders(const PhysicsWorld& w, const std::vector<ColliderId>& ids) {
    std::vector<Collider*> out;
    for (ColliderId id : ids)
        if (auto* c = static_cast<Collider*>(w.GetUserData(id))) out.push_back(c);
    return out;
}

} // namespace

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int mask,
                      QueryTriggerInteraction triggers) {
    // Cleared before anything can fail, so a miss does not leave the result of an earlier cast in
    // the caller's variable.
    hit = {};
    PhysicsWorld* w = Scene();
    if (!w) return false;
    auto q = w->Raycast(origin, direction, maxDistance, static_cast<unsigned>(mask), triggers);
    // The world returns a single hit. If it carries no user data the whole cast is a miss, and
    // nothing behind it is tried.
    if (!q || !q->userData) return false;
    hit = ToSceneHit(*q);
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int mask,
                      QueryTriggerInteraction triggers) {
    RaycastHit unused;
    return Raycast(origin, direction, unused, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int mask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    PhysicsWorld* w = Scene();
    if (!w) return out;
    // The filter keeps the order in which the world returned the hits.
    for (const QueryHit& q : w->RaycastAll(origin, direction, maxDistance, static_cast<unsigned>(mask), triggers))
        if (q.userData) out.push_back(ToSceneHit(q));
    return out;
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance, int mask,
                         QueryTriggerInteraction triggers) {
    hit = {};
    PhysicsWorld* w = Scene();
    if (!w) return false;
    auto q = w->SphereCast(origin, radius, direction, maxDistance, static_cast<unsigned>(mask), triggers);
    if (!q || !q->userData) return false;
    hit = ToSceneHit(*q);
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int mask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* w = Scene();
    return w ? ToColliders(*w, w->OverlapSphere(position, radius, static_cast<unsigned>(mask), triggers))
             : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int mask,
                                           QueryTriggerInteraction triggers) {
    PhysicsWorld* w = Scene();
    return w ? ToColliders(*w, w->OverlapBox(center, halfExtents, orientation, static_cast<unsigned>(mask), triggers))
             : std::vector<Collider*>{};
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    PhysicsSystem* s = World::Get<PhysicsSystem>();
    if (!s || !a || !b) {
        Log::Warning("Physics.IgnoreCollision needs two colliders in a scene with physics");
        return;
    }
    s->IgnoreCollision(*a, *b, ignore);
}

bool Physics::GetIgnoreCollision(Collider* a, Collider* b) {
    PhysicsSystem* s = World::Get<PhysicsSystem>();
    // A null collider or a missing physics system reads as not ignored.
    return s && a && b && s->IsIgnoringCollision(*a, *b);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The world stores whether two layers collide, the opposite of this flag, so it is negated
    // here and again in GetIgnoreLayerCollision.
    if (PhysicsWorld* w = Scene()) w->SetLayerCollision(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = Scene();
    return w && !w->GetLayerCollision(a, b);
}

Vector3 Physics::gravity() {
    PhysicsWorld* w = Scene();
    // Without physics the usual downward 9.81 is returned, so code that computes a fall still gets
    // a usable value.
    return w ? w->gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 g) {
    if (PhysicsWorld* w = Scene()) w->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld* w = Scene();
    // Reads as true when there is no physics.
    return !w || w->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = Scene()) w->SetQueriesHitTriggers(hit);
}

} // namespace Engine
