/*
 * Runs a Bullet dynamics world behind ids made of a slot and a generation, so callers never hold a
 * Bullet pointer. Body and collider records live in reusable slots inside Impl; a trigger or a
 * collider without a body gets its own collision object, while a solid collider on a body becomes
 * a child of that body's compound shape. Setters write the record first and then bring Bullet in
 * line with it, by updating the object, moving the child or rebuilding the compound. Step flushes
 * postponed bounds, runs one Bullet step, moves the bodies Bullet does not hold, brings triggers
 * along and finally collects events.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/terrain/TerrainData.h"

namespace Engine {

namespace {

// A single NaN or infinite component fails the test. Public setters call this before a value
// reaches Bullet, where it would spread into bounds and velocities.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Takes the most recently freed slot before growing the vector, and leaves that slot's generation
// as Release set it. Growing may move the records, so pointers and references into the same vector
// do not survive this call.
template <class Record> std::uint32_t Allocate(std::vector<Record>& records, std::vector<std::uint32_t>& freeList) {
    if (!freeList.empty()) {
        const std::uint32_t slot = freeList.back();
        freeList.pop_back();
        records[slot].alive = true;
        return slot;
    }
    records.emplace_back();
    records.back().alive = true;
    return static_cast<std::uint32_t>(records.size() - 1);
}

// Empties the slot but carries its generation forward, so ids handed out earlier stop matching in
// Find. Assigning a fresh record destroys the Bullet objects the old one owned, so they must have
// left the world before this is called.
template <class Record>
void Release(std::vector<Record>& records, std::vector<std::uint32_t>& freeList, std::uint32_t slot) {
    const std::uint32_t generation = records[slot].generation + 1;
    records[slot] = Record{};
    // Generation 0 is skipped on wrap-around: 0xFFFFFFFF + 1 gives 0, which becomes 1.
    records[slot].generation = generation == 0 ? 1 : generation;
    freeList.push_back(slot);
}

} // namespace

// ---------------------------------------------------------------- Impl basics

PhysicsWorld::Impl::Impl(Vector3 gravity) {
    // Each Bullet part keeps raw pointers to those passed to it, so the configuration and
    // dispatcher come first and the world last.
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<RestingStaticsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(ToBt(gravity));
    // Only what moves gets its bounds refreshed each step: a world of placed
    // pieces is tens of thousands of static colliders, and every change of
    // a pose or a shape refreshes that object's bounds where it is made.
    world->setForceUpdateAllAabbs(false);
    // Bullet now asks needBroadphaseCollision about pairs instead of comparing its own group and
    // mask bits, so all filtering rules live in this class.
    world->getPairCache()->setOverlapFilterCallback(this);
    // With all 32 bits set in each row, every layer meets every layer until SetLayerCollision
    // clears a bit.
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), 0xFFFFFFFFu);
}

// Constraints point at bodies and the world points at all of them, so joints leave first, then
// bodies, then collider objects, while the records that own them still exist.
PhysicsWorld::Impl::~Impl() {
    for (auto& j : joints)
        if (j.alive && j.constraint) world->removeConstraint(j.constraint.get());
    for (auto& b : bodies)
        if (b.alive && b.body && b.body->isInWorld()) world->removeRigidBody(b.body.get());
    for (std::uint32_t slot = 0; slot < colliders.size(); ++slot)
        if (colliders[slot].alive) RemoveColliderObject(slot);
}

// Gives null for an empty id, an index past the end, a dead slot or an old generation. If slot 3
// was freed at generation 1 and reused at generation 2, the id {3, 1} finds nothing although the
// slot is alive. The pointer goes into the vector, so do not keep it across an Allocate on the
// same records.
ColliderRecord* PhysicsWorld::Impl::Find(ColliderId id) {
    if (!id || id.index >= colliders.size()) return nullptr;
    ColliderRecord& r = colliders[id.index];
    return r.alive && r.generation == id.generation ? &r : nullptr;
}
// Borrows the non-const lookup, which writes nothing, and hands the result back as const.
const ColliderRecord* PhysicsWorld::Impl::Find(ColliderId id) const { return const_cast<Impl*>(this)->Find(id); }
BodyRecord* PhysicsWorld::Impl::Find(BodyId id) {
    if (!id || id.index >= bodies.size()) return nullptr;
    BodyRecord& r = bodies[id.index];
    return r.alive && r.generation == id.generation ? &r : nullptr;
}
const BodyRecord* PhysicsWorld::Impl::Find(BodyId id) const { return const_cast<Impl*>(this)->Find(id); }

// Turns a Bullet object, as met in a contact or a query, back into a collider slot. The first user
// index tells whether the object belongs to a collider or a body, the second holds the slot;
// UINT32_MAX means no collider.
std::uint32_t PhysicsWorld::Impl::ColliderAt(const btCollisionObject* obj, int childIndex) const {
    if (!obj) return UINT32_MAX;
    const auto slot = static_cast<std::uint32_t>(obj->getUserIndex2());
    if (obj->getUserIndex() == kColliderObject) return slot < colliders.size() ? slot : UINT32_MAX;
    if (obj->getUserIndex() != kBodyObject || slot >= bodies.size()) return UINT32_MAX;
    const auto& children = bodies[slot].childCollider;
    if (children.empty()) return UINT32_MAX;
    // Without a usable child index the body's first solid collider stands for the whole body.
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= children.size()) return children.front();
    return children[static_cast<std::size_t>(childIndex)];
}

// Decides for two collider slots by body, layer and ignore list. Reading one row of the layer
// matrix is enough because SetLayerCollision writes both directions. Ignored pairs are stored with
// the smaller slot first, so (7, 2) is looked up as {2, 7}.
bool PhysicsWorld::Impl::CollidersMayCollide(std::uint32_t a, std::uint32_t b) const {
    const ColliderRecord& ca = colliders[a];
    const ColliderRecord& cb = colliders[b];
    if (ca.body != UINT32_MAX && ca.body == cb.body) return false;
    if (!(layerMatrix[ca.layer] & (1u << cb.layer))) return false;
    return !ignored.count({std::min(a, b), std::max(a, b)});
}

// Decides for whole Bullet objects, where a body stands for all its solid colliders. One allowed
// pair of colliders lets the objects meet, but one ignored pair rejects them outright.
bool PhysicsWorld::Impl::ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const {
    // The broadphase asks this for every pair of touching bounds, so it reads
    // the colliders in place rather than copying their lists.
    auto collidersOf = [this](const btCollisionObject* o,
                              const std::uint32_t& single) -> std::span<const std::uint32_t> {
        const auto slot = static_cast<std::uint32_t>(o->getUserIndex2());
        // The span points at the caller's slot variable, which is why the slot comes in by
        // reference.
        if (o->getUserIndex() == kColliderObject) return {&single, 1};
        if (o->getUserIndex() == kBodyObject) return bodies[slot].childCollider;
        return {};
    };
    const bool triggerA = a->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
    const bool triggerB = b->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Two triggers never form a pair, so neither can report the other.
    if (triggerA && triggerB) return false;
    // Nothing to simulate between two things that never move by themselves,
    // unless one of them is a trigger that must report the other.
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject() && !triggerA && !triggerB) return false;
    // These must stay named locals: the spans below may point at them, and a temporary would be
    // gone before the loops read it.
    const auto slotA = static_cast<std::uint32_t>(a->getUserIndex2());
    const auto slotB = static_cast<std::uint32_t>(b->getUserIndex2());
    const std::span<const std::uint32_t> ca = collidersOf(a, slotA);
    const std::span<const std::uint32_t> cb = collidersOf(b, slotB);
    bool any = false;
    for (std::uint32_t x : ca)
        for (std::uint32_t y : cb) {
            // Checked before the layer test and for each pair until one matches, so the veto holds
            // even after an earlier pair has set any to true.
            if (ignored.count({std::min(x, y), std::max(x, y)})) return false;
            any = any || CollidersMayCollide(x, y);
        }
    return any;
}

bool PhysicsWorld::Impl::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    return ObjectsMayCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                             static_cast<const btCollisionObject*>(p1->m_clientObject));
}

// Common test for spatial queries: the collider must be alive, enabled and on a layer in the mask,
// so a mask of 5 (binary 101) accepts layers 0 and 2. Triggers then depend on the caller's choice,
// and UseGlobal falls back to the world's queriesHitTriggers setting.
bool PhysicsWorld::Impl::QueryAccepts(std::uint32_t slot, unsigned mask, QueryTriggerInteraction triggers) const {
    if (slot >= colliders.size()) return false;
    const ColliderRecord& c = colliders[slot];
    if (!c.alive || !c.enabled || !(mask & (1u << c.layer))) return false;
    if (!c.isTrigger) return true;
    if (triggers == QueryTriggerInteraction::UseGlobal) return queriesHitTriggers;
    return triggers == QueryTriggerInteraction::Collide;
}

// Bullet destroys and recreates the proxy, which drops the pairs it had and makes the filter
// decide them afresh. An object outside the world has no handle and needs nothing, since its pairs
// are found when it is added.
void PhysicsWorld::Impl::RefreshProxy(btCollisionObject* obj) {
    if (obj && obj->getBroadphaseHandle()) world->refreshBroadphaseProxy(obj);
}

// ---------------------------------------------------------------- shapes and objects

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::BuildShape(const ShapeDef& def, ColliderRecord& rec,
                                                                 bool forBody) {
    // Mesh and heightfield shapes read from buffers stored in rec, so whoever keeps the shape must
    // keep those buffers too. Input that makes no usable shape breaks out of the switch to the
    // shared error at the end; cases with a message of their own return null directly. The offset
    // is cleared here because only the heightfield sets one.
    rec.shapeOffset = {};
    switch (def.type) {
    case ShapeType::Box: {
        const Vector3 h = def.halfExtents;
        // Written as a negated "greater than" so that NaN, which fails every comparison, is
        // refused along with zero and negative sizes.
        if (!(h.x > 0 && h.y > 0 && h.z > 0) || !Finite(h)) break;
        return std::make_unique<btBoxShape>(ToBt(h));
    }
    case ShapeType::Sphere:
        if (!(def.radius > 0) || !std::isfinite(def.radius)) break;
        return std::make_unique<btSphereShape>(def.radius);
    case ShapeType::Capsule: {
        if (!(def.radius > 0) || !std::isfinite(def.radius) || !std::isfinite(def.height)) break;
        // A capsule shorter than its diameter is a sphere.
        const float cylinder = std::max(0.0f, def.height - 2.0f * def.radius);
        return std::make_unique<btCapsuleShape>(def.radius, cylinder);
    }
    case ShapeType::Mesh: {
        if (forBody) {
            Log::Error("PhysicsWorld: mesh colliders are static and cannot be attached to a body");
            return nullptr;
        }
        if (def.indices.size() < 3 || def.indices.size() % 3 != 0) break;
        // Bullet reads vertices through these indices without checking them, so one bad index
        // would read outside the array.
        for (int i : def.indices)
            if (i < 0 || static_cast<std::size_t>(i) >= def.vertices.size()) {
                Log::Error("PhysicsWorld: mesh index " + std::to_string(i) + " outside its vertices");
                return nullptr;
            }
        // Bullet stores pointers to the vertices and indices rather than copies, so both are
        // copied into rec, the vertices flattened to x, y, z in a row. The vectors must not be
        // resized once the mesh points at them.
        rec.meshVertices.clear();
        for (Vector3 v : def.vertices) rec.meshVertices.insert(rec.meshVertices.end(), {v.x, v.y, v.z});
        rec.meshIndices = def.indices;
        btIndexedMesh mesh;
        mesh.m_numTriangles = static_cast<int>(rec.meshIndices.size() / 3);
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(rec.meshIndices.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = static_cast<int>(def.vertices.size());
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(rec.meshVertices.data());
        mesh.m_vertexStride = 3 * sizeof(btScalar);
        rec.meshArray = std::make_unique<btTriangleIndexVertexArray>();
        rec.meshArray->addIndexedMesh(mesh, PHY_INTEGER);
        // The bounding tree is built in this constructor, from the buffers filled above, and the
        // flag asks for compressed node bounds.
        return std::make_unique<btBvhTriangleMeshShape>(rec.meshArray.get(), true);
    }
    case ShapeType::Heightfield: {
        if (forBody) {
            Log::Error("PhysicsWorld: heightfield colliders are static and cannot be attached to a body");
            return nullptr;
        }
        if (!def.terrain) break;
        const TerrainData& t = *def.terrain;
        const int res = t.heightmapResolution();
        const Vector3 size = t.size();
        rec.heights.resize(t.heights().size());
        // Heights are turned into world units here, so the vertical scale below stays 1. A stored
        // 0.5 with a size.y of 200 becomes 100, within the 0 to size.y range given to the shape.
        for (std::size_t i = 0; i < rec.heights.size(); ++i) rec.heights[i] = t.heights()[i] * size.y;
        auto shape = std::make_unique<btHeightfieldTerrainShape>(res, res, rec.heights.data(), 0.0f, size.y, 1, false);
        // A row of res samples spans res - 1 cells. With 513 samples over 1024 units each cell is
        // 1024 / 512 = 2 units wide.
        shape->setLocalScaling(
            btVector3(size.x / static_cast<float>(res - 1), 1.0f, size.z / static_cast<float>(res - 1)));
        // Bullet centres a heightfield on the middle of its bounds. Shifting by half the size puts
        // the terrain's lowest corner at the collider's pose: a size of (1000, 200, 1000) gives an
        // offset of (500, 100, 500).
        rec.shapeOffset = {size.x * 0.5f, size.y * 0.5f, size.z * 0.5f};
        // Chunked height bounds let rays skip whole blocks of cells.
        shape->buildAccelerator();
        return shape;
    }
    }
    Log::Error("PhysicsWorld: degenerate collider shape refused");
    return nullptr;
}

// Applies the shape offset first, then the collider's pose, then the body's transform if it has
// one. The pose is therefore local to the body for an attached collider and in world space for a
// free one.
btTransform PhysicsWorld::Impl::ColliderWorldTransform(const ColliderRecord& rec) const {
    btTransform local = ToBt(rec.pose) * btTransform(btQuaternion::getIdentity(), ToBt(rec.shapeOffset));
    if (rec.body == UINT32_MAX) return local;
    return bodies[rec.body].body->getWorldTransform() * local;
}

// Creates the collision object on first use and otherwise brings it in line with the record, so
// callers also run it after a change of shape, layer or enabled state. A disabled collider gets
// its object set up but does not enter the world.
void PhysicsWorld::Impl::AddColliderObject(std::uint32_t slot) {
    ColliderRecord& rec = colliders[slot];
    if (!rec.object) {
        rec.object = std::make_unique<btCollisionObject>();
        // ColliderAt and ObjectsMayCollide read these two values to get from the Bullet object
        // back to the record.
        rec.object->setUserIndex(kColliderObject);
        rec.object->setUserIndex2(static_cast<int>(slot));
    }
    btCollisionObject& o = *rec.object;
    o.setCollisionShape(rec.shape.get());
    o.setWorldTransform(ColliderWorldTransform(rec));
    o.setFriction(rec.friction);
    o.setRestitution(rec.restitution);
    int flags = 0;
    if (rec.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger on a layer that meets no layer can never report anything, so
    // it sleeps like a static collider and stays out of the per-step work;
    // queries still find it.
    const bool inert = layerMatrix[rec.layer] == 0 && !rec.movable && rec.body == UINT32_MAX;
    // Movable colliders, triggers that can report something and colliders on bodies become
    // kinematic and are kept awake, so their bounds follow them in each step. What is left, such
    // as a placed wall, becomes static.
    if (!inert && (rec.movable || rec.isTrigger || rec.body != UINT32_MAX)) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // Asleep, as Bullet keeps its static bodies: skipped by the per-step
        // bounds refresh, and never paired with another sleeper.
        o.forceActivationState(ISLAND_SLEEPING);
    }
    const bool resting = !(flags & btCollisionObject::CF_KINEMATIC_OBJECT);
    // Resting and moving objects enter and leave the world through different calls. When the kind
    // changes, the object must leave by the way it came in, before rec.resting is overwritten, and
    // is then added again below.
    if (rec.inWorld && rec.resting != resting) RemoveColliderObject(slot);
    o.setCollisionFlags(flags);
    if (rec.enabled && !rec.inWorld) {
        if (resting)
            world->addRestingObject(&o);
        else
            world->addCollisionObject(&o);
        rec.inWorld = true;
        rec.resting = resting;
    }
    // Bullet no longer refreshes the bounds of sleeping objects by itself, so a new pose or shape
    // has to be pushed here.
    if (rec.inWorld) world->updateSingleAabb(&o);
}

// Takes the object out of the world but keeps it in the record, so enabling the collider can add
// it back. Calling it for a collider that is not in the world does nothing to Bullet.
void PhysicsWorld::Impl::RemoveColliderObject(std::uint32_t slot) {
    ColliderRecord& rec = colliders[slot];
    if (rec.object && rec.inWorld) {
        if (rec.resting)
            world->removeRestingObject(rec.object.get());
        else
            world->removeCollisionObject(rec.object.get());
    }
    rec.inWorld = false;
}

// Brings Bullet's mass, inertia, flags and continuous collision in line with the body's definition
// and current compound. It has to run again after a change of mass, shapes or kinematic state, and
// it wakes a dynamic body.
void PhysicsWorld::Impl::ApplyMassProperties(BodyRecord& b) {
    btRigidBody& body = *b.body;
    if (b.def.isKinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // Setting a mass of 0 makes Bullet mark the body static, so that flag is cleared after the
        // mass is set, not before.
        body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                               ~btCollisionObject::CF_STATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        // With no child shapes the inertia stays zero, which Bullet takes as a body that torque
        // cannot turn.
        if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(b.def.mass, inertia);
        body.setMassProps(b.def.mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() &
                               ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        // A plain state change has no effect while deactivation is disabled, so a body that was
        // kinematic must be forced back to a state from which it can fall asleep.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.updateInertiaTensor();
    if (b.def.continuousCollision && b.compound->getNumChildShapes() > 0) {
        btVector3 centre;
        btScalar radius;
        b.compound->getBoundingSphere(centre, radius);
        // Sweeping starts once a step moves the body further than half its bounding radius, and
        // uses a sphere a little smaller than that. A radius of 1 gives a threshold of 0.5 and a
        // swept sphere of 0.4.
        body.setCcdMotionThreshold(radius * 0.5f);
        body.setCcdSweptSphereRadius(radius * 0.4f);
    } else {
        // A threshold of 0 turns sweeping off.
        body.setCcdMotionThreshold(0.0f);
    }
}

// A body without a solid child stays out of the Bullet world, and IntegrateShapeless moves it
// instead. Calling this for a body already in the world changes nothing.
void PhysicsWorld::Impl::AddBodyToWorld(BodyRecord& b) {
    if (b.body->isInWorld() || b.compound->getNumChildShapes() == 0) return;
    world->addRigidBody(b.body.get());
    // Gravity is set after the body is added because Bullet may write the world's gravity into a
    // body as it adds it. The flag also keeps later changes of world gravity away from bodies that
    // opted out.
    if (b.def.useGravity && !b.def.isKinematic) {
        b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(world->getGravity());
    } else {
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyRecord& b) {
    if (b.body->isInWorld()) world->removeRigidBody(b.body.get());
}

// Rebuilds the compound from the enabled, solid colliders of the body. The body leaves the world
// first, so no pair or contact found with the old children survives, and comes back only if at
// least one child remains.
void PhysicsWorld::Impl::RebuildBody(std::uint32_t slot) {
    BodyRecord& b = bodies[slot];
    RemoveBodyFromWorld(b);
    // Bullet fills a removed child's place with the last one, so taking them from the end avoids
    // any shuffling.
    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    b.childCollider.clear();
    for (std::uint32_t c : b.colliders) {
        ColliderRecord& rec = colliders[c];
        if (!rec.enabled || rec.isTrigger) continue;
        b.compound->addChildShape(ToBt(rec.pose), rec.shape.get());
        // Entry i of childCollider must name the collider behind child i of the compound.
        // ColliderAt and MoveChildInPlace rely on that, so both lists grow together.
        b.childCollider.push_back(c);
    }
    b.compound->recalculateLocalAabb();
    b.body->setCollisionShape(b.compound.get());
    ApplyMassProperties(b);
    AddBodyToWorld(b);
}

// Moves one child without the cost of a rebuild. The compound's bounds are left for
// RefreshStaleBounds, and boundsStale queues the body once, so moving 20 children of one body
// leads to a single recalculation.
void PhysicsWorld::Impl::MoveChildInPlace(std::uint32_t slot) {
    const ColliderRecord& rec = colliders[slot];
    BodyRecord& b = bodies[rec.body];
    const auto child = std::find(b.childCollider.begin(), b.childCollider.end(), slot);
    if (child == b.childCollider.end()) return; // off: the next rebuild places it
    b.compound->updateChildTransform(static_cast<int>(child - b.childCollider.begin()), ToBt(rec.pose), false);
    if (b.boundsStale) return;
    b.boundsStale = true;
    staleBodies.push_back(rec.body);
}

// Finishes what MoveChildInPlace postponed. With stepFollows set, an active body in the world
// skips its bounds update because the coming step does that anyway; sleeping bodies are still
// updated here.
void PhysicsWorld::Impl::RefreshStaleBounds(bool stepFollows) {
    for (std::uint32_t slot : staleBodies) {
        BodyRecord& b = bodies[slot];
        // The body may have been destroyed, and its slot reused, since it was queued.
        if (!b.alive || !b.boundsStale) continue;
        b.boundsStale = false;
        b.compound->recalculateLocalAabb();
        // A moving body's centre of mass and inertia follow its shapes.
        if (!b.def.isKinematic) ApplyMassProperties(b);
        if (b.body->isInWorld() && !(stepFollows && b.body->isActive())) world->updateSingleAabb(b.body.get());
    }
    staleBodies.clear();
}

// Solid colliders have no object of their own and move with the compound, so in practice this
// touches the body's triggers. Disabled ones are passed over and get their transform when
// AddColliderObject brings them back.
void PhysicsWorld::Impl::SyncTriggersOf(const BodyRecord& b) {
    for (std::uint32_t c : b.colliders) {
        ColliderRecord& rec = colliders[c];
        if (rec.object && rec.inWorld) {
            rec.object->setWorldTransform(ColliderWorldTransform(rec));
            world->updateSingleAabb(rec.object.get());
        }
    }
}

// Step also counts a body outside the world as awake, so triggers on a body without solid shapes
// follow the motion from IntegrateShapeless.
void PhysicsWorld::Impl::SyncTriggersToBodies() {
    // Between steps a body moves only through SetBodyPose, which brings its
    // triggers along; in a step only the bodies that were or are awake move.
    for (const auto& b : bodies)
        if (b.alive && !b.def.isKinematic && (b.awakeBeforeStep || b.body->isActive())) SyncTriggersOf(b);
}

// Does by hand what Bullet does for bodies in its world. The order matters: gravity becomes a
// force, forces change the velocity, damping reduces it, and only then does the velocity move the
// body. With gravity -9.81 and dt 0.02, the speed changes by 0.1962 before the move.
void PhysicsWorld::Impl::IntegrateShapeless(float dt) {
    for (auto& b : bodies) {
        if (!b.alive || b.def.isKinematic || b.body->isInWorld()) continue;
        btRigidBody& body = *b.body;
        body.setGravity(b.def.useGravity ? world->getGravity() : btVector3(0, 0, 0));
        body.applyGravity();
        body.integrateVelocities(dt);
        body.applyDamping(dt);
        btTransform next;
        body.predictIntegratedTransform(dt, next);
        body.proceedToTransform(next);
        // Forces from AddForce last for one step; left in place, they would push again in the
        // next.
        body.clearForces();
    }
}

// Scales the whole vector, so the spin axis stays the same: a speed of 14 with a limit of 7 is
// multiplied by 0.5. A limit of 0 stops the spin.
void PhysicsWorld::Impl::ClampAngularVelocities() {
    for (auto& b : bodies) {
        if (!b.alive || b.def.isKinematic) continue;
        const btVector3 w = b.body->getAngularVelocity();
        const btScalar len = w.length();
        if (len > b.def.maxAngularVelocity && len > 0) b.body->setAngularVelocity(w * (b.def.maxAngularVelocity / len));
    }
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Vector3 gravity) : impl_(std::make_unique<Impl>(gravity)) {}
// Defined here because deleting impl_ needs the full definition of Impl, which this file includes.
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const { return FromBt(impl_->world->getGravity()); }

// Bodies that use gravity are updated and woken one by one, because a sleeping body would
// otherwise go on resting under the old gravity. Bodies without shapes need no update, as
// IntegrateShapeless reads the world's value in each step.
void PhysicsWorld::SetGravity(Vector3 g) {
    if (!Finite(g)) {
        Log::Error("PhysicsWorld: gravity must be finite");
        return;
    }
    impl_->world->setGravity(ToBt(g));
    for (auto& b : impl_->bodies)
        if (b.alive && b.body->isInWorld() && b.def.useGravity && !b.def.isKinematic) {
            b.body->setGravity(ToBt(g));
            b.body->activate(true);
        }
}

// Advances the world by exactly dt. Zero, negative, NaN and infinite steps are refused before
// anything changes.
void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        Log::Error("PhysicsWorld: step of " + std::to_string(dt) + " seconds refused");
        return;
    }
    for (auto& b : impl_->bodies)
        if (b.alive) {
            // The step overwrites velocities and sleep states, so the values going in are saved
            // first.
            b.velocityBeforeStep = b.body->getLinearVelocity();
            b.awakeBeforeStep = b.body->isActive() || !b.body->isInWorld();
        }
    impl_->ClampAngularVelocities();
    // Must come before the simulation, so that collision and inertia use the places to which
    // children were moved since the last step.
    impl_->RefreshStaleBounds(true);
    // Zero substeps makes Bullet take one step of the given length instead of cutting time into
    // fixed pieces and interpolating the rest.
    impl_->world->stepSimulation(dt, 0, dt);
    impl_->IntegrateShapeless(dt);
    // Contacts, joints and torques can add spin during the step, so the limit is applied again to
    // the result.
    impl_->ClampAngularVelocities();
    impl_->SyncTriggersToBodies();
    impl_->CollectEvents();
}

// ---------------------------------------------------------------- bodies

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
    // The mass test also turns away NaN. A refusal returns an empty id, which Find answers with
    // null.
    if (!(def.mass > 0.0f) || !std::isfinite(def.mass) || !Finite(def.pose.position) || !Finite(def.velocity) ||
        !Finite(def.angularVelocity)) {
        Log::Error("PhysicsWorld: body needs a positive mass and finite pose and velocities");
        return {};
    }
    const std::uint32_t slot = Allocate(impl_->bodies, impl_->freeBodies);
    BodyRecord& b = impl_->bodies[slot];
    b.def = def;
    b.def.maxAngularVelocity = std::max(0.0f, def.maxAngularVelocity);
    b.compound = std::make_unique<btCompoundShape>();
    // The motion state is null, so the body itself holds its pose. The inertia is left at zero
    // here and computed once there are shapes.
    btRigidBody::btRigidBodyConstructionInfo info(def.mass, nullptr, b.compound.get());
    info.m_startWorldTransform = ToBt(def.pose);
    // Bullet multiplies the velocity by (1 - damping) to the power dt: 0.5 halves the speed in one
    // second and 1 stops the body at once, hence the clamp to 0..1.
    info.m_linearDamping = std::clamp(def.drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(def.angularDrag, 0.0f, 1.0f);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyObject);
    b.body->setUserIndex2(static_cast<int>(slot));
    b.body->setLinearVelocity(ToBt(def.velocity));
    b.body->setAngularVelocity(ToBt(def.angularVelocity));
    // The compound is still empty, so the body is not added to the world yet. Creating its first
    // enabled solid collider does that through RebuildBody.
    impl_->ApplyMassProperties(b);
    impl_->ClampAngularVelocities();
    return {slot, b.generation};
}

// Takes things apart from the outside in: joints that name this body, then its colliders, then the
// body itself, and last the slot. An unknown id is ignored, so destroying twice does no harm.
void PhysicsWorld::DestroyBody(BodyId id) {
    BodyRecord* b = impl_->Find(id);
    if (!b) return;
    for (std::size_t j = 0; j < impl_->joints.size(); ++j) {
        const JointRecord& jr = impl_->joints[j];
        if (jr.alive && (jr.bodyA == id.index || jr.bodyB == id.index))
            DestroyJoint({static_cast<std::uint32_t>(j), jr.generation});
    }
    // Copied because DestroyCollider removes entries from the body's own list while this loop
    // runs.
    const std::vector<std::uint32_t> attached = b->colliders;
    for (std::uint32_t c : attached) DestroyCollider(impl_->IdOf(c));
    b = impl_->Find(id);
    impl_->RemoveBodyFromWorld(*b);
    Release(impl_->bodies, impl_->freeBodies, id.index);
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->Find(id) != nullptr; }

// An id that no longer matches gives a default pose, so check IsValid where the difference
// matters.
Pose PhysicsWorld::GetBodyPose(BodyId id) const {
    const BodyRecord* b = impl_->Find(id);
    return b ? FromBt(b->body->getWorldTransform()) : Pose{};
}

// Teleports the body without touching its stored velocity, and updates its bounds and triggers at
// once, so queries made before the next Step see the new place.
void PhysicsWorld::SetBodyPose(BodyId id, const Pose& pose) {
    BodyRecord* b = impl_->Find(id);
    if (!b) return;
    if (!Finite(pose.position)) {
        Log::Error("PhysicsWorld: body pose must be finite");
        return;
    }
    const btTransform t = ToBt(pose);
    b->body->setWorldTransform(t);
    // A dynamic body must not seem to have swept through the gap, so its interpolation pose jumps
    // too. A kinematic body keeps the old one on purpose: Bullet derives its velocity from the
    // difference, so a move of 0.1 before a step of 0.02 counts as 5 units per second.
    if (!b->def.isKinematic) {
        b->body->setInterpolationWorldTransform(t);
        b->body->activate(true);
    }
    if (b->body->isInWorld()) impl_->world->updateSingleAabb(b->body.get());
    // Only this body's triggers moved: a scene that poses many bodies a step stays linear.
    impl_->SyncTriggersOf(*b);
}

Vector3 PhysicsWorld::GetVelocity(BodyId id) const {
    const BodyRecord* b = impl_->Find(id);
    return b ? FromBt(b->body->getLinearVelocity()) : Vector3{};
}

// Kinematic bodies are skipped because Bullet works out their velocity from how their pose
// changes. Waking the body is needed, as a sleeping one would not move with its new velocity.
void PhysicsWorld::SetVelocity(BodyId id, Vector3 v) {
    BodyRecord* b = impl_->Find(id);
    if (!b || b->def.isKinematic) return;
    if (!Finite(v)) {
        Log::Error("PhysicsWorld: velocity must be finite");
        return;
    }
    b->body->setLinearVelocity(ToBt(v));
    b->body->activate(true);
}

Vector3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const BodyRecord* b = impl_->Find(id);
    return b ? FromBt(b->body->getAngularVelocity()) : Vector3{};
}

// Applies the body's limit before writing, by the same scaling as ClampAngularVelocities, so the
// stored spin is never above it.
void PhysicsWorld::SetAngularVelocity(BodyId id, Vector3 w) {
    BodyRecord* b = impl_->Find(id);
    if (!b || b->def.isKinematic) return;
    if (!Finite(w)) {
        Log::Error("PhysicsWorld: angular velocity must be finite");
        return;
    }
    const float len = w.Magnitude();
    if (len > b->def.maxAngularVelocity && len > 0) w = w * (b->def.maxAngularVelocity / len);
    b->body->setAngularVelocity(ToBt(w));
    b->body->activate(true);
}

void PhysicsWorld::AddForce(BodyId id, Vector3 f, ForceMode mode) {
    BodyRecord* b = impl_->Find(id);
    if (!b || b->def.isKinematic) return;
    if (!Finite(f)) {
        Log::Error("PhysicsWorld: force must be finite");
        return;
    }
    btRigidBody& body = *b->body;
    switch (mode) {
    case ForceMode::Force: body.applyCentralForce(ToBt(f)); break;
    case ForceMode::Acceleration: body.applyCentralForce(ToBt(f * b->def.mass)); break;
    case ForceMode::Impulse: body.applyCentralImpulse(ToBt(f)); break;
    case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + ToBt(f)); break;
    }
    body.activate(true);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, Vector3 f, Vector3 point, ForceMode mode) {
    BodyRecord* b = impl_->Find(id);
    if (!b || b->def.isKinematic) return;
    if (!Finite(f) || !Finite(point)) {
        Log::Error("PhysicsWorld: force and point must be finite");
        return;
    }
    btRigidBody& body = *b->body;
    // Bullet expects the lever arm from the centre of mass, not a world point. A push straight
    // through the centre gives no spin.
    const btVector3 rel = ToBt(point) - body.getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: body.applyForce(ToBt(f), rel); break;
    case ForceMode::Acceleration: body.applyForce(ToBt(f * b->def.mass), rel); break;
    case ForceMode::Impulse: body.applyImpulse(ToBt(f), rel); break;
    // Multiplying by the mass cancels the division inside the impulse, so the centre gains exactly
    // f in velocity, whatever the mass.
    case ForceMode::VelocityChange: body.applyImpulse(ToBt(f * b->def.mass), rel); break;
    }
    body.activate(true);
    // An impulse away from the centre changes the spin at once, so the limit is applied now rather
    // than at the next Step.
    impl_->ClampAngularVelocities();
}

void PhysicsWorld::AddTorque(BodyId id, Vector3 t, ForceMode mode) {
    BodyRecord* b = impl_->Find(id);
    if (!b || b->def.isKinematic) return;
    if (!Finite(t)) {
        Log::Error("PhysicsWorld: torque must be finite");
        return;
    }
    btRigidBody& body = *b->body;
    const btMatrix3x3 inertiaWorld = body.getInvInertiaTensorWorld().inverse();
    switch (mode) {
    case ForceMode::Force: body.applyTorque(ToBt(t)); break;
    case ForceMode::Acceleration: body.applyTorque(inertiaWorld * ToBt(t)); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(ToBt(t)); break;
    // Added straight to the spin, so the body's inertia plays no part; the clamp below still
    // limits the result.
    case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + ToBt(t)); break;
    }
    body.activate(true);
    impl_->ClampAngularVelocities();
}

// Reads the definition rather than Bullet, which holds 0 for a kinematic body.
float PhysicsWorld::GetMass(BodyId id) const {
    const BodyRecord* b = impl_->Find(id);
    return b ? b->def.mass : 0.0f;
}

// Inertia depends on mass and is recomputed with it. On a kinematic body the new mass is only
// remembered and takes effect when the body becomes dynamic.
void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRecord* b = impl_->Find(id);
    if (!b) return;
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("PhysicsWorld: mass must be positive");
        return;
    }
    b->def.mass = mass;
    impl_->ApplyMassProperties(*b);
}

void PhysicsWorld::SetUseGravity(BodyId id, bool on) {
    BodyRecord* b = impl_->Find(id);
    if (!b) return;
    b->def.useGravity = on;
    // AddBodyToWorld is where the gravity flag and value are set, and it returns early for a body
    // already in the world, so the body has to leave first.
    if (b->body->isInWorld()) {
        impl_->RemoveBodyFromWorld(*b);
        impl_->AddBodyToWorld(*b);
    }
    b->body->activate(true);
}

bool PhysicsWorld::GetUseGravity(BodyId id) const {
    const BodyRecord* b = impl_->Find(id);
    return b && b->def.useGravity;
}

// The rebuild takes the body out and adds it again because Bullet sorts bodies into moving and
// non-moving when they are added. It also sets the mass to 0 or back to the stored value.
void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    BodyRecord* b = impl_->Find(id);
    if (!b || b->def.isKinematic == kinematic) return;
    b->def.isKinematic = kinematic;
    impl_->RebuildBody(id.index);
    // Without this the body would carry the velocity it had while dynamic.
    if (kinematic) {
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    const BodyRecord* b = impl_->Find(id);
    return b && b->def.isKinematic;
}

void PhysicsWorld::SetDamping(BodyId id, float drag, float angularDrag) {
    BodyRecord* b = impl_->Find(id);
    if (!b) return;
    b->def.drag = std::clamp(drag, 0.0f, 1.0f);
    b->def.angularDrag = std::clamp(angularDrag, 0.0f, 1.0f);
    b->body->setDamping(b->def.drag, b->def.angularDrag);
}

// A value that is not finite keeps the old limit and a negative one becomes 0. A lower limit slows
// the body at once, without waiting for a Step.
void PhysicsWorld::SetMaxAngularVelocity(BodyId id, float w) {
    BodyRecord* b = impl_->Find(id);
    if (!b) return;
    b->def.maxAngularVelocity = std::isfinite(w) ? std::max(0.0f, w) : b->def.maxAngularVelocity;
    impl_->ClampAngularVelocities();
}

float PhysicsWorld::GetMaxAngularVelocity(BodyId id) const {
    const BodyRecord* b = impl_->Find(id);
    return b ? b->def.maxAngularVelocity : 0.0f;
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRecord* b = impl_->Find(id);
    return b && b->body->getActivationState() == ISLAND_SLEEPING;
}

// Velocities are cleared first, so the body does not carry on with its old motion when something
// wakes it. Kinematic bodies are left alone because they have to stay awake.
void PhysicsWorld::Sleep(BodyId id) {
    BodyRecord* b = impl_->Find(id);
    if (!b || b->def.isKinematic) return;
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId id) {
    BodyRecord* b = impl_->Find(id);
    if (b && !b->def.isKinematic) b->body->activate(true);
}

// ---------------------------------------------------------------- colliders

ColliderId PhysicsWorld::CreateCollider(const ColliderDef& def, bool movable) {
    // The layer is used as a shift in a 32-bit mask, so a value outside the range must never reach
    // a record.
    if (def.layer < 0 || def.layer >= kLayerCount) {
        Log::Error("PhysicsWorld: collider layer " + std::to_string(def.layer) + " is outside 0..31");
        return {};
    }
    if (!Finite(def.pose.position)) {
        Log::Error("PhysicsWorld: collider pose must be finite");
        return {};
    }
    BodyRecord* body = nullptr;
    // An empty body id means a free-standing collider; an id that was set but no longer matches is
    // an error.
    if (def.body) {
        body = impl_->Find(def.body);
        if (!body) {
            Log::Error("PhysicsWorld: collider refers to a body that does not exist");
            return {};
        }
    }
    // The shape is built into a scratch record, so a refused shape costs no slot and leaves
    // nothing to undo.
    ColliderRecord probe;
    auto shape = impl_->BuildShape(def.shape, probe, body != nullptr);
    if (!shape) return {};
    const std::uint32_t slot = Allocate(impl_->colliders, impl_->freeColliders);
    ColliderRecord& rec = impl_->colliders[slot];
    rec.shape = std::move(shape);
    // Moving the vectors keeps their memory where it is, so the pointers Bullet took while
    // building the shape stay good. Copying them would leave the shape reading the scratch
    // record's memory.
    rec.meshArray = std::move(probe.meshArray);
    rec.meshVertices = std::move(probe.meshVertices);
    rec.meshIndices = std::move(probe.meshIndices);
    rec.heights = std::move(probe.heights);
    rec.shapeOffset = probe.shapeOffset;
    rec.type = def.shape.type;
    rec.pose = def.pose;
    rec.layer = def.layer;
    rec.isTrigger = def.isTrigger;
    rec.enabled = def.enabled;
    rec.movable = movable;
    rec.friction = def.friction;
    rec.restitution = def.restitution;
    rec.userData = def.userData;
    rec.shape->setUserIndex(static_cast<int>(slot));
    if (body) {
        rec.body = def.body.index;
        body->colliders.push_back(slot);
        // A trigger must not push anything, and response is switched off per object, so it cannot
        // be a child of the solid compound. It gets its own object, while a solid collider joins
        // the compound.
        if (rec.isTrigger)
            impl_->AddColliderObject(slot);
        else
            impl_->RebuildBody(def.body.index);
    } else {
        impl_->AddColliderObject(slot);
    }
    return {slot, rec.generation};
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    ColliderRecord* rec = impl_->Find(id);
    if (!rec) return;
    impl_->RemoveColliderObject(id.index);
    const std::uint32_t bodySlot = rec->body;
    // Ignored pairs are stored by slot without a generation. A pair left behind would apply to the
    // next collider that reuses this slot.
    for (auto it = impl_->ignored.begin(); it != impl_->ignored.end();)
        it = (it->a == id.index || it->b == id.index) ? impl_->ignored.erase(it) : std::next(it);
    auto forget = [&](std::map<PairKey, int>& pairs) {
        for (auto it = pairs.begin(); it != pairs.end();)
            it = (it->first.a == id.index || it->first.b == id.index) ? pairs.erase(it) : std::next(it);
    };
    // The remembered contacts and overlaps are keyed by slot as well. They are dropped here
    // without an event being added.
    forget(impl_->touching);
    forget(impl_->overlapping);
    if (bodySlot != UINT32_MAX) {
        auto& list = impl_->bodies[bodySlot].colliders;
        list.erase(std::remove(list.begin(), list.end(), id.index), list.end());
        // The compound still points at the shape: take it out before the shape goes.
        impl_->RebuildBody(bodySlot);
    }
    Release(impl_->colliders, impl_->freeColliders, id.index);
}

bool PhysicsWorld::IsValid(ColliderId id) const { return impl_->Find(id) != nullptr; }

// The pose is relative to the body for an attached collider. One with its own object moves at
// once; a solid child goes through MoveChildInPlace, and its body's bounds follow at the next
// RefreshStaleBounds.
void PhysicsWorld::SetColliderPose(ColliderId id, const Pose& pose) {
    ColliderRecord* rec = impl_->Find(id);
    if (!rec) return;
    if (!Finite(pose.position)) {
        Log::Error("PhysicsWorld: collider pose must be finite");
        return;
    }
    rec->pose = pose;
    if (rec->object) {
        rec->object->setWorldTransform(impl_->ColliderWorldTransform(*rec));
        if (rec->inWorld) impl_->world->updateSingleAabb(rec->object.get());
    } else if (rec->body != UINT32_MAX) {
        impl_->MoveChildInPlace(id.index);
    }
}

// Leaves out the shape offset, so a heightfield reports the pose it was given and not the centre
// of its bounds.
Pose PhysicsWorld::GetColliderWorldPose(ColliderId id) const {
    const ColliderRecord* rec = impl_->Find(id);
    if (!rec) return {};
    btTransform t = ToBt(rec->pose);
    if (rec->body != UINT32_MAX) t = impl_->bodies[rec->body].body->getWorldTransform() * t;
    return FromBt(t);
}

// Builds the new shape first, so a refusal returns false and leaves the collider as it was.
bool PhysicsWorld::SetColliderShape(ColliderId id, const ShapeDef& shapeDef) {
    ColliderRecord* rec = impl_->Find(id);
    if (!rec) return false;
    ColliderRecord probe;
    auto shape = impl_->BuildShape(shapeDef, probe, rec->body != UINT32_MAX);
    if (!shape) return false;
    const bool wasIn = rec->inWorld;
    // Leaving the world drops the pairs and contact data made for the old shape; AddColliderObject
    // below enters it again with the new one.
    if (wasIn) impl_->RemoveColliderObject(id.index);
    // The collision object or compound still points at the old shape until the update further
    // down. These locals keep it alive until the function ends.
    std::unique_ptr<btCollisionShape> old = std::move(rec->shape);
    auto oldArray = std::move(rec->meshArray);
    rec->shape = std::move(shape);
    rec->meshArray = std::move(probe.meshArray);
    rec->meshVertices = std::move(probe.meshVertices);
    rec->meshIndices = std::move(probe.meshIndices);
    rec->heights = std::move(probe.heights);
    rec->shapeOffset = probe.shapeOffset;
    rec->type = shapeDef.type;
    if (rec->object)
        impl_->AddColliderObject(id.index);
    else if (rec->body != UINT32_MAX)
        impl_->RebuildBody(rec->body);
    return true;
}

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    ColliderRecord* rec = impl_->Find(id);
    if (!rec || rec->enabled == enabled) return;
    rec->enabled = enabled;
    if (rec->object) {
        // AddColliderObject works out the transform afresh, so a trigger whose body moved while it
        // was off returns in the right place. A solid child has no switch of its own and is added
        // or left out by rebuilding the compound.
        if (enabled)
            impl_->AddColliderObject(id.index);
        else
            impl_->RemoveColliderObject(id.index);
    } else if (rec->body != UINT32_MAX) {
        impl_->RebuildBody(rec->body);
    }
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
    ColliderRecord* rec = impl_->Find(id);
    if (!rec) return;
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("PhysicsWorld: collider layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    rec->layer = layer;
    if (rec->object) {
        // The new layer may turn a sleeping trigger into a reporting one or the other way round,
        // so its kind is settled first. The refresh after it makes the filter judge existing pairs
        // by the new layer.
        impl_->AddColliderObject(id.index);
        impl_->RefreshProxy(rec->object.get());
    } else if (rec->body != UINT32_MAX)
        impl_->RefreshProxy(impl_->bodies[rec->body].body.get());
}

int PhysicsWorld::GetColliderLayer(ColliderId id) const {
    const ColliderRecord* rec = impl_->Find(id);
    return rec ? rec->layer : 0;
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const ColliderRecord* rec = impl_->Find(id);
    return rec && rec->isTrigger;
}

BodyId PhysicsWorld::GetColliderBody(ColliderId id) const {
    const ColliderRecord* rec = impl_->Find(id);
    if (!rec || rec->body == UINT32_MAX) return {};
    return {rec->body, impl_->bodies[rec->body].generation};
}

void* PhysicsWorld::GetUserData(ColliderId id) const {
    const ColliderRecord* rec = impl_->Find(id);
    return rec ? rec->userData : nullptr;
}

// ---------------------------------------------------------------- filtering

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) {
        Log::Error("PhysicsWorld: layer collision between layers outside 0..31 ignored");
        return;
    }
    if (GetLayerCollision(a, b) == collide) return;
    // Both directions are written to keep the matrix symmetric. For layers 3 and 5, bit 5 changes
    // in row 3 and bit 3 in row 5.
    auto set = [&](int x, int y) {
        if (collide)
            impl_->layerMatrix[x] |= (1u << y);
        else
            impl_->layerMatrix[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // Only the colliders of the two layers can gain or lose a pair; with tens
    // of thousands of placed pieces refreshing the rest would cost seconds.
    for (std::uint32_t slot = 0; slot < impl_->colliders.size(); ++slot) {
        const ColliderRecord& rec = impl_->colliders[slot];
        if (!rec.alive || (rec.layer != a && rec.layer != b)) continue;
        if (rec.object) {
            impl_->AddColliderObject(slot); // a trigger of a layer that meets nothing sleeps
            impl_->RefreshProxy(rec.object.get());
        } else if (rec.body != UINT32_MAX)
            impl_->RefreshProxy(impl_->bodies[rec.body].body.get());
    }
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    // Layers out of range count as not meeting, so the shift below stays within 32 bits.
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return impl_->layerMatrix[a] & (1u << b);
}

void PhysicsWorld::IgnoreCollision(ColliderId a, ColliderId b, bool ignore) {
    ColliderRecord* ra = impl_->Find(a);
    ColliderRecord* rb = impl_->Find(b);
    if (!ra || !rb) {
        Log::Warning("PhysicsWorld: IgnoreCollision needs two existing colliders");
        return;
    }
    // The smaller slot goes first, so the order of the arguments does not matter and the key
    // matches the one the filter looks up.
    const PairKey key{std::min(a.index, b.index), std::max(a.index, b.index)};
    if (ignore)
        impl_->ignored.insert(key);
    else
        impl_->ignored.erase(key);
    // Pairs already found by the broadphase stay until refreshed.
    for (ColliderRecord* r : {ra, rb}) {
        if (r->object)
            impl_->RefreshProxy(r->object.get());
        else if (r->body != UINT32_MAX)
            impl_->RefreshProxy(impl_->bodies[r->body].body.get());
    }
}

bool PhysicsWorld::IsIgnoringCollision(ColliderId a, ColliderId b) const {
    if (!impl_->Find(a) || !impl_->Find(b)) return false;
    return impl_->ignored.count({std::min(a.index, b.index), std::max(a.index, b.index)}) != 0;
}

// Used by QueryAccepts when a query asks for UseGlobal; a query that states its own choice is not
// affected.
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }
bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }

// Returns the world's own list and not a copy, so the reference must not outlive the world.
const std::vector<ContactEvent>& PhysicsWorld::contactEvents() const { return impl_->contactEvents; }
const std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() const { return impl_->triggerEvents; }

// Freed slots stay in the vector, so the live count is the total less the free list: 10 slots with
// 3 freed give 7.
std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size() - impl_->freeColliders.size(); }
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size() - impl_->freeBodies.size(); }

} // namespace Engine
