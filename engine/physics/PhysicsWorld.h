#pragma once
// The physics server: Bullet behind handles. It knows nothing of scene
// objects; the scene layer (PhysicsSystem and the collider components) maps
// components to handles through the userData pointers.
//
// A body owns the shapes of the non-trigger colliders attached to it; a
// trigger attached to a body is a separate object that follows it. Static
// colliders do not move unless created `movable` or moved with
// SetColliderPose. Bad arguments (dead handles, out-of-range layers,
// degenerate shapes) are logged and refused; they never crash.
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace Engine {

struct SweepHit {
    float fraction = 1.0f; // of the swept path, 0..1
    Vector3 point;
    Vector3 normal;
    ColliderId collider;
    void* userData = nullptr;
};

struct Penetration {
    Vector3 normal; // pushes the collider out of the other
    float depth = 0.0f;
    ColliderId other;
};

class PhysicsWorld {
public:
    static constexpr int kLayerCount = 32;
    static constexpr unsigned kAllLayers = 0xFFFFFFFFu;

    explicit PhysicsWorld(Vector3 gravity = {0.0f, -9.81f, 0.0f});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One simulation step of `dt` seconds, then the contact and trigger
    // events of that step replace the previous ones.
    void Step(float dt);
    Vector3 gravity() const;
    void SetGravity(Vector3 g);

    // ---- Bodies
    BodyId CreateBody(const BodyDef& def);
    // Also destroys the body's colliders and joints.
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;
    Pose GetBodyPose(BodyId body) const;
    // Teleports a dynamic body; moves a kinematic one.
    void SetBodyPose(BodyId body, const Pose& pose);
    Vector3 GetVelocity(BodyId body) const;
    void SetVelocity(BodyId body, Vector3 v);
    Vector3 GetAngularVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, Vector3 w); // cut to the body's maximum
    void AddForce(BodyId body, Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(BodyId body, Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId body, Vector3 torque, ForceMode mode = ForceMode::Force);
    float GetMass(BodyId body) const;
    void SetMass(BodyId body, float mass);
    void SetUseGravity(BodyId body, bool on);
    bool GetUseGravity(BodyId body) const;
    void SetKinematic(BodyId body, bool kinematic);
    bool IsKinematic(BodyId body) const;
    void SetDamping(BodyId body, float drag, float angularDrag);
    void SetMaxAngularVelocity(BodyId body, float radiansPerSecond);
    float GetMaxAngularVelocity(BodyId body) const;
    bool IsSleeping(BodyId body) const;
    void Sleep(BodyId body);
    void WakeUp(BodyId body);

    // ---- Colliders
    ColliderId CreateCollider(const ColliderDef& def, bool movable = false);
    void DestroyCollider(ColliderId collider);
    bool IsValid(ColliderId collider) const;
    void SetColliderPose(ColliderId collider, const Pose& pose); // world pose, or local to its body
    Pose GetColliderWorldPose(ColliderId collider) const;
    bool SetColliderShape(ColliderId collider, const ShapeDef& shape);
    void SetColliderEnabled(ColliderId collider, bool enabled);
    void SetColliderLayer(ColliderId collider, int layer);
    int GetColliderLayer(ColliderId collider) const;
    bool IsTrigger(ColliderId collider) const;
    BodyId GetColliderBody(ColliderId collider) const;
    void* GetUserData(ColliderId collider) const;

    // ---- Filtering
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;
    // Works on the pair of Bullet objects: a body with several colliders
    // stops colliding with the other collider as a whole.
    void IgnoreCollision(ColliderId a, ColliderId b, bool ignore = true);
    bool IsIgnoringCollision(ColliderId a, ColliderId b) const;
    void SetQueriesHitTriggers(bool hit);
    bool queriesHitTriggers() const;

    // ---- Joints
    JointId CreateJoint(const JointDef& def);
    void DestroyJoint(JointId joint);
    bool IsJointBroken(JointId joint) const;
    bool IsValid(JointId joint) const; // false once either body is gone

    // ---- Queries. Directions need not be unit length; zero ones find nothing.
    std::optional<QueryHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                    unsigned layerMask = kAllLayers,
                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // Every collider on the ray, nearest first, one hit per collider.
    std::vector<QueryHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                     unsigned layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    std::optional<QueryHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                       unsigned layerMask = kAllLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    std::vector<ColliderId> OverlapSphere(Vector3 center, float radius, unsigned layerMask = kAllLayers,
                                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    std::vector<ColliderId> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                       unsigned layerMask = kAllLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

    // Sweeps a convex collider from its pose to `to` (same rotation) against
    // what it collides with (its layer's matrix row, ignored pairs, no triggers).
    // Surfaces the sweep leaves are not hits, so a shape resting on the ground
    // can slide along it.
    std::optional<SweepHit> SweepCollider(ColliderId collider, Vector3 to) const;
    // Overlaps of the collider with what it would collide with.
    std::vector<Penetration> Penetrations(ColliderId collider) const;

    // ---- Events of the last step
    const std::vector<ContactEvent>& contactEvents() const;
    const std::vector<TriggerEvent>& triggerEvents() const;

    std::size_t colliderCount() const;
    std::size_t bodyCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace Engine
