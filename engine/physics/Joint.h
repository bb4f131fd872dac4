#pragma once
// Base of the joint components: ties the Rigidbody of its object to
// connectedBody (or to the world when none). The joint is made in the first
// physics step where both bodies exist and remade if either is rebuilt.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine {

class PhysicsSystem;
class Rigidbody;

class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor;        // in this object's space, metres
    Vector3 axis{1, 0, 0}; // in this object's space
    bool enableCollision = false;
    float breakForce = 0.0f; // newton-seconds per step; 0 = unbreakable

    bool isBroken() const;
    JointId id() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

    // Called by PhysicsSystem before each step.
    void EnsureCreated();

protected:
    Joint() = default;
    Joint(const Joint& o) = default;
    virtual void Describe(JointDef& def) const = 0;

private:
    PhysicsSystem* system_ = nullptr;
    JointId id_;
    BodyId bodyA_, bodyB_;
    Ref<Rigidbody> own_; // looked up once: the check runs for every joint every step
};

class HingeJoint : public Joint {
public:
    bool useLimits = false;
    float minAngle = 0.0f; // degrees
    float maxAngle = 0.0f;

protected:
    void Describe(JointDef& def) const override;
};

// A ragdoll joint: twist about `axis`, swing in a cone about `swingAxis`.
class CharacterJoint : public Joint {
public:
    Vector3 swingAxis{0, 1, 0};
    float twistLimit = 20.0f;  // degrees either way
    float swing1Limit = 40.0f; // degrees about swingAxis
    float swing2Limit = 40.0f; // degrees about the third axis

protected:
    void Describe(JointDef& def) const override;
};

} // namespace Engine
