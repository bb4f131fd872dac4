#pragma once
// A simulated body. Its colliders are the colliders on its object and its
// children (unless a child has an enabled body of its own). The body writes
// its pose back to the transform after each physics step; moving the
// transform teleports it. A kinematic body follows its transform (or MovePosition).
// Positions are not interpolated between steps.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine {

class PhysicsSystem;

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& o) : Component(o), def_(o.def_) {}

    float mass() const { return def_.mass; }
    void SetMass(float kilograms);
    bool useGravity() const { return def_.useGravity; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return def_.isKinematic; }
    void SetIsKinematic(bool kinematic);
    float drag() const { return def_.drag; }
    void SetDrag(float drag);
    float angularDrag() const { return def_.angularDrag; }
    void SetAngularDrag(float drag);
    float maxAngularVelocity() const { return def_.maxAngularVelocity; } // radians per second, default 7
    void SetMaxAngularVelocity(float radiansPerSecond);

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const; // radians per second
    void SetAngularVelocity(Vector3 w);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    Vector3 position() const;
    Quaternion rotation() const;
    // Kinematic: moves there in the next step, pushing what is in the way.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    BodyId id() const { return id_; }
    bool created() const { return static_cast<bool>(id_); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by PhysicsSystem around each step.
    void SyncFromTransform();
    void WriteToTransform();

private:
    PhysicsSystem* system_ = nullptr;
    BodyDef def_;
    BodyId id_;
    Pose written_; // the pose last written to the transform
    // The transform's stamp when written_ last matched it: a body whose
    // transform nobody touched since skips reading its world pose.
    std::uint64_t syncedStamp_ = 0;
};

} // namespace Engine
