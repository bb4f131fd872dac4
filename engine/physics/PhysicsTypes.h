#pragma once
// Plain data shared by the physics server and its callers: handles, creation
// settings with their defaults and units, query results and step events.
// Units: metres, kilograms, seconds, radians (angles of joints too).
#include <cstdint>
#include <vector>

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"

namespace Engine {

// Generational handles: a handle to a destroyed item never reaches a reused slot.
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 = no body
    explicit operator bool() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
};
struct ColliderId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const ColliderId&) const = default;
};
struct JointId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const JointId&) const = default;
};

struct Pose {
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
};

// Whether a query reports trigger colliders. UseGlobal follows
// PhysicsWorld::SetQueriesHitTriggers (default: they are hit).
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// How AddForce interprets its vector.
enum class ForceMode {
    Force = 0,          // newtons, applied over the next step
    Impulse = 1,        // newton-seconds, at once
    VelocityChange = 3, // metres per second added at once, whatever the mass
    Acceleration = 5,   // metres per second squared over the next step, whatever the mass
};

enum class ShapeType { Box, Sphere, Capsule, Mesh, Heightfield };

class TerrainData;

struct ShapeDef {
    ShapeType type = ShapeType::Box;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f}; // box, metres
    float radius = 0.5f;                   // sphere and capsule, metres
    float height = 2.0f;                   // capsule, end to end along local Y, metres
    // Mesh (static only): triangle soup, three indices per triangle.
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    // Heightfield: the terrain's data, read at creation (later edits need a new collider).
    const TerrainData* terrain = nullptr;
};

struct ColliderDef {
    ShapeDef shape;
    // Pose of the shape: in world space for a collider without a body, in the
    // body's local space otherwise. A heightfield's origin is its lowest corner.
    Pose pose;
    BodyId body;            // none: static
    int layer = 0;          // 0..31
    bool isTrigger = false; // reports overlaps, never blocks
    bool enabled = true;
    float friction = 0.6f;
    float restitution = 0.0f;
    void* userData = nullptr; // handed back in query results and events
};

struct BodyDef {
    Pose pose;
    float mass = 1.0f; // kilograms, > 0
    bool useGravity = true;
    bool isKinematic = false;        // moved by SetBodyPose only, pushes others
    Vector3 velocity;                // metres per second
    Vector3 angularVelocity;         // radians per second
    float drag = 0.0f;               // linear damping, 0..1 per second
    float angularDrag = 0.05f;       // angular damping, 0..1 per second
    float maxAngularVelocity = 7.0f; // radians per second; spins above it are cut each step
    bool continuousCollision = true; // sweeps fast small bodies so they do not pass through thin walls
    void* userData = nullptr;
};

enum class JointType { Hinge, ConeTwist, SixDof, Fixed };

struct JointDef {
    JointType type = JointType::Hinge;
    BodyId bodyA;
    BodyId bodyB;          // none: the joint holds bodyA to the world
    Vector3 anchor;        // in bodyA's local space
    Vector3 axis{1, 0, 0}; // in bodyA's local space: hinge axis, cone-twist twist axis
    Vector3 swingAxis{0, 1, 0};
    bool useLimits = false;  // hinge
    float lowerLimit = 0.0f; // hinge, radians
    float upperLimit = 0.0f;
    float swingLimit1 = 0.7f; // cone twist, radians (about the swing axis)
    float swingLimit2 = 0.7f; // cone twist, radians (about the third axis)
    float twistLimit = 0.5f;  // cone twist, radians
    // Six-dof: per-axis linear and angular limits (lower > upper frees the axis).
    Vector3 linearLower, linearUpper;
    Vector3 angularLower, angularUpper;
    bool collideConnected = false; // the two bodies collide with each other
    float breakForce = 0.0f;       // newton-seconds per step; 0 = unbreakable
};

struct QueryHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    ColliderId collider;
    BodyId body;
    int triangleIndex = -1; // mesh colliders only
    void* userData = nullptr;
};

struct ContactPointData {
    Vector3 point;        // world space
    Vector3 normal;       // from collider b towards collider a
    float separation = 0; // negative when penetrating
};

enum class EventPhase { Begin, Stay, End };

struct ContactEvent {
    EventPhase phase = EventPhase::Begin;
    ColliderId a, b;
    void* userDataA = nullptr;
    void* userDataB = nullptr;
    std::vector<ContactPointData> contacts; // empty on End
    Vector3 relativeVelocity;               // velocity of a minus b before the step
};

struct TriggerEvent {
    EventPhase phase = EventPhase::Begin; // Begin, Stay (every step after Begin) or End
    ColliderId trigger, other;
    void* triggerUserData = nullptr;
    void* otherUserData = nullptr;
};

} // namespace Engine
