#pragma once
// Private to the physics module: the Bullet objects behind PhysicsWorld's handles.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RestingStaticsWorld.h"

namespace Engine {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation.Normalized()), ToBt(p.position)); }
inline Pose FromBt(const btTransform& t) { return {FromBt(t.getOrigin()), FromBt(t.getRotation())}; }

// Which record a Bullet object stands for (btCollisionObject user index).
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

struct ColliderRecord {
    std::uint32_t generation = 1;
    bool alive = false;
    ShapeType type = ShapeType::Box;
    Pose pose;
    Vector3 shapeOffset;             // a heightfield's shape is centred on its bounds; its pose is its corner
    std::uint32_t body = UINT32_MAX; // body slot, or none
    int layer = 0;
    bool isTrigger = false;
    bool enabled = true;
    bool movable = false;
    float friction = 0.6f, restitution = 0.0f;
    void* userData = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::vector<float> heights;
    std::unique_ptr<btCollisionObject> object; // own object: static, trigger or movable
    bool inWorld = false;
    bool resting = false; // in the world as a resting object (see RestingStaticsWorld)
};

struct BodyRecord {
    std::uint32_t generation = 1;
    bool alive = false;
    BodyDef def;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<std::uint32_t> colliders;     // attached, any kind
    std::vector<std::uint32_t> childCollider; // compound child index -> collider slot
    btVector3 velocityBeforeStep{0, 0, 0};
    bool awakeBeforeStep = false; // or moved outside Bullet: a body of triggers alone
    bool boundsStale = false;     // a child moved in place since the compound's bounds were last refreshed
};

struct JointRecord {
    std::uint32_t generation = 1;
    bool alive = false;
    std::uint32_t bodyA = UINT32_MAX, bodyB = UINT32_MAX;
    std::unique_ptr<btTypedConstraint> constraint;
};

struct PairKey {
    std::uint32_t a, b; // collider slots, a < b
    auto operator<=>(const PairKey&) const = default;
};

struct PhysicsWorld::Impl : btOverlapFilterCallback {
    Impl(Vector3 gravity);
    ~Impl() override;

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

    ColliderRecord* Find(ColliderId id);
    const ColliderRecord* Find(ColliderId id) const;
    BodyRecord* Find(BodyId id);
    const BodyRecord* Find(BodyId id) const;
    ColliderId IdOf(std::uint32_t slot) const { return {slot, colliders[slot].generation}; }

    // The collider a Bullet object (and compound child) stands for, or UINT32_MAX.
    std::uint32_t ColliderAt(const btCollisionObject* obj, int childIndex) const;
    bool ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const;
    bool CollidersMayCollide(std::uint32_t a, std::uint32_t b) const;
    bool QueryAccepts(std::uint32_t slot, unsigned mask, QueryTriggerInteraction triggers) const;

    std::unique_ptr<btCollisionShape> BuildShape(const ShapeDef& def, ColliderRecord& rec, bool forBody);
    void AddColliderObject(std::uint32_t slot);
    void RemoveColliderObject(std::uint32_t slot);
    void RebuildBody(std::uint32_t bodySlot);
    // Moves a solid collider within its body's compound, leaving the body in
    // the world (its pairs and contacts stay); the compound's bounds wait for
    // RefreshStaleBounds, so a body whose bones all moved refreshes them once.
    void MoveChildInPlace(std::uint32_t colliderSlot);
    // Before a step or a query. A step refreshes an awake body's broadphase
    // bounds itself; a query comes between steps and needs them now.
    void RefreshStaleBounds(bool stepFollows);
    void AddBodyToWorld(BodyRecord& b);
    void RemoveBodyFromWorld(BodyRecord& b);
    void RefreshProxy(btCollisionObject* obj);
    // After a step: the triggers of the bodies it may have moved.
    void SyncTriggersToBodies();
    void SyncTriggersOf(const BodyRecord& b);
    // Bullet only moves bodies it holds, and it holds none without a solid
    // shape: a body whose colliders are all off or triggers is moved here.
    void IntegrateShapeless(float dt);
    btTransform ColliderWorldTransform(const ColliderRecord& rec) const;
    void ApplyMassProperties(BodyRecord& b);
    void ClampAngularVelocities();
    void CollectEvents();

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<RestingStaticsWorld> world;

    std::vector<ColliderRecord> colliders;
    std::vector<std::uint32_t> freeColliders;
    std::vector<BodyRecord> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::vector<std::uint32_t> staleBodies; // body slots with boundsStale
    std::vector<JointRecord> joints;
    std::vector<std::uint32_t> freeJoints;

    std::uint32_t layerMatrix[kLayerCount];
    std::set<PairKey> ignored;
    bool queriesHitTriggers = true;

    std::map<PairKey, int> touching;    // contact pairs of the last step
    std::map<PairKey, int> overlapping; // trigger pairs of the last step
    std::vector<ContactEvent> contactEvents;
    std::vector<TriggerEvent> triggerEvents;
};

} // namespace Engine
