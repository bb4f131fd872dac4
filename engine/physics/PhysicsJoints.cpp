// Joints of PhysicsWorld: hinge, cone twist (ragdoll limbs), six-dof and fixed.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

namespace {

// Expects a unit vector. For (1, 0, 0) the first choice would be parallel and the cross product
// zero, so Y is used and the result is (0, 0, 1).
btVector3 PerpendicularTo(const btVector3& n) {
    // Any axis not parallel to n, made perpendicular to it.
    const btVector3 other = std::fabs(n.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
    return n.cross(other).normalized();
}

// A frame at `anchor` whose X axis is `axis` and Y axis is as close to `swing` as possible.
btTransform AxisFrame(Vector3 anchor, Vector3 axis, Vector3 swing) {
    btVector3 x = ToBt(axis);
    // A zero axis cannot be normalized and falls back to X.
    if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
    x.normalize();
    // Removes the part of swing that lies along x: with x (1, 0, 0), a swing of (1, 1, 0) leaves
    // (0, 1, 0). A swing that is zero or parallel to x leaves nothing, and the next line picks a
    // substitute.
    btVector3 y = ToBt(swing) - x * x.dot(ToBt(swing));
    if (y.length2() < 1e-12f) y = PerpendicularTo(x);
    y.normalize();
    const btVector3 z = x.cross(y);
    // The constructor takes rows, so the axes are written as columns to map frame coordinates into
    // the body's space.
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, ToBt(anchor));
}

} // namespace

JointId PhysicsWorld::CreateJoint(const JointDef& def) {
    BodyRecord* a = impl_->Find(def.bodyA);
    BodyRecord* b = def.bodyB ? impl_->Find(def.bodyB) : nullptr;
    if (!a || (def.bodyB && !b) || def.bodyA == def.bodyB) {
        Log::Error("PhysicsWorld: a joint needs an existing body and a different (or no) connected body");
        return {};
    }
    btRigidBody& rbA = *a->body;
    // Bullet's shared fixed body stands in for the world when there is no connected body.
    btRigidBody& rbB = b ? *b->body : btTypedConstraint::getFixedBody();
    const btTransform frameA = AxisFrame(def.anchor, def.axis, def.swingAxis);
    // The connected body's frame is wherever frameA sits now, so creating a joint never jerks the bodies.
    const btTransform frameB = rbB.getWorldTransform().inverse() * rbA.getWorldTransform() * frameA;
    std::unique_ptr<btTypedConstraint> c;
    switch (def.type) {
    case JointType::Hinge: {
        // Bullet hinges turn about the frame's Z axis; ours is named in X.
        const btTransform toZ(btQuaternion(btVector3(0, 1, 0), -SIMD_HALF_PI));
        // Both frames get the same turn, so they still coincide in the world and the hinge starts
        // at angle zero, from which its limits count.
        const btTransform hingeA = frameA * toZ;
        const btTransform hingeB = frameB * toZ;
        auto hinge = std::make_unique<btHingeConstraint>(rbA, rbB, hingeA, hingeB);
        // Without this call a Bullet hinge turns freely.
        if (def.useLimits) hinge->setLimit(def.lowerLimit, def.upperLimit);
        c = std::move(hinge);
        break;
    }
    case JointType::ConeTwist: {
        auto cone = std::make_unique<btConeTwistConstraint>(rbA, rbB, frameA, frameB);
        // Bullet takes both swing limits before the twist limit.
        cone->setLimit(def.swingLimit1, def.swingLimit2, def.twistLimit);
        c = std::move(cone);
        break;
    }
    case JointType::SixDof: {
        auto six = std::make_unique<btGeneric6DofSpring2Constraint>(rbA, rbB, frameA, frameB);
        six->setLinearLowerLimit(ToBt(def.linearLower));
        six->setLinearUpperLimit(ToBt(def.linearUpper));
        six->setAngularLowerLimit(ToBt(def.angularLower));
        six->setAngularUpperLimit(ToBt(def.angularUpper));
        c = std::move(six);
        break;
    }
    case JointType::Fixed: c = std::make_unique<btFixedConstraint>(rbA, rbB, frameA, frameB); break;
    }
    // Otherwise Bullet's infinite default threshold stays, and the joint does not break.
    if (def.breakForce > 0.0f && std::isfinite(def.breakForce)) c->setBreakingImpulseThreshold(def.breakForce);
    // Bullet's flag asks whether to disable collisions between the two bodies, hence the negation.
    // The world gets a plain pointer; the joint record below owns the constraint.
    impl_->world->addConstraint(c.get(), !def.collideConnected);
    const std::uint32_t slot = [&] {
        if (!impl_->freeJoints.empty()) {
            const std::uint32_t s = impl_->freeJoints.back();
            impl_->freeJoints.pop_back();
            return s;
        }
        impl_->joints.emplace_back();
        return static_cast<std::uint32_t>(impl_->joints.size() - 1);
    }();
    // Taken after the slot is chosen, because growing the list can move the records.
    JointRecord& j = impl_->joints[slot];
    j.alive = true;
    j.bodyA = def.bodyA.index;
    j.bodyB = b ? def.bodyB.index : UINT32_MAX;
    j.constraint = std::move(c);
    // A sleeping body would not respond to the new joint until something else woke it.
    rbA.activate(true);
    if (b) rbB.activate(true);
    return {slot, j.generation};
}

void PhysicsWorld::DestroyJoint(JointId id) {
    if (!id || id.index >= impl_->joints.size()) return;
    JointRecord& j = impl_->joints[id.index];
    // The generation check rejects an id whose slot has been freed or reused, so destroying a
    // joint twice has no effect.
    if (!j.alive || j.generation != id.generation) return;
    // Must come before the record is reset, which frees the constraint the world still points to.
    impl_->world->removeConstraint(j.constraint.get());
    const std::uint32_t generation = j.generation + 1;
    j = JointRecord{};
    // The new generation makes old ids of this slot stale. On wrap-around 0 is skipped and 1 is
    // used.
    j.generation = generation == 0 ? 1 : generation;
    impl_->freeJoints.push_back(id.index);
}

bool PhysicsWorld::IsValid(JointId id) const {
    return id && id.index < impl_->joints.size() && impl_->joints[id.index].alive &&
           impl_->joints[id.index].generation == id.generation;
}

bool PhysicsWorld::IsJointBroken(JointId id) const {
    if (!id || id.index >= impl_->joints.size()) return false;
    const JointRecord& j = impl_->joints[id.index];
    // Bullet disables a constraint whose impulse passes the threshold, so disabled is read as
    // broken; the record stays alive until DestroyJoint.
    return j.alive && j.generation == id.generation && !j.constraint->isEnabled();
}

} // namespace Engine
