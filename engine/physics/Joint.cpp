// Joint components: the common part and the hinge and ragdoll joints.
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "base/math/Mathf.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

// False until the joint has been created and again after it is disabled, since both clear the id.
bool Joint::isBroken() const { return system_ && id_ && system_->world().IsJointBroken(id_); }

void Joint::OnEnable() {
    system_ = PhysicsSystem::Current();
    if (system_) system_->Register(*this);
}

void Joint::OnDisable() {
    if (!system_) return;
    // A joint still waiting for its bodies has an empty id, which DestroyJoint ignores.
    system_->world().DestroyJoint(id_);
    id_ = {};
    system_->Unregister(*this);
    system_ = nullptr;
}

void Joint::EnsureCreated() {
    if (!system_) return;
    PhysicsWorld& w = system_->world();
    // A copied joint's cache names the original's body: it is looked up again.
    if (!own_ || &own_->gameObject() != &gameObject()) own_ = GetComponent<Rigidbody>();
    Rigidbody* own = own_.Get();
    Rigidbody* other = connectedBody.Get();
    const BodyId a = own ? own->id() : BodyId{};
    const BodyId b = other ? other->id() : BodyId{};
    // A broken joint still counts as valid, so it is not remade here while its bodies keep their
    // ids. A rebuilt body has a new id and falls through to be joined again.
    if (id_ && w.IsValid(id_) && a == bodyA_ && b == bodyB_) return;
    if (id_) w.DestroyJoint(id_);
    id_ = {};
    // An empty bodyB means the world, so a connected body without an id must wait; going on would
    // pin this body to the world instead.
    if (!a || (other && !b)) return; // waits for its bodies
    JointDef def;
    def.bodyA = a;
    def.bodyB = b;
    const Vector3 scale = transform().lossyScale();
    // The body's space has no scale.
    def.anchor = Vector3::Scale(anchor, scale);
    def.axis = axis;
    def.collideConnected = enableCollision;
    def.breakForce = breakForce;
    Describe(def);
    // If creation fails the id stays empty, and the next call tries again.
    id_ = w.CreateJoint(def);
    bodyA_ = a;
    bodyB_ = b;
}

void HingeJoint::Describe(JointDef& def) const {
    def.type = JointType::Hinge;
    def.useLimits = useLimits;
    // Degrees here, radians in the definition: a minAngle of -90 becomes about -1.571.
    def.lowerLimit = minAngle * Mathf::Deg2Rad;
    def.upperLimit = maxAngle * Mathf::Deg2Rad;
}

void CharacterJoint::Describe(JointDef& def) const {
    def.type = JointType::ConeTwist;
    def.swingAxis = swingAxis;
    def.twistLimit = twistLimit * Mathf::Deg2Rad;
    def.swingLimit1 = swing1Limit * Mathf::Deg2Rad;
    def.swingLimit2 = swing2Limit * Mathf::Deg2Rad;
}

} // namespace Engine
