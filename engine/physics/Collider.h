#pragma once
// Base of the collider components. A collider is created in the physics
// world when it is enabled on an active object and removed when disabled.
// It belongs to the nearest enabled Rigidbody on its object or its parents
// (then it moves with that body, posed in place within it), otherwise it is
// static and follows its transform.
// Its layer is its object's layer.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    // The body this collider moves with, or null.
    Rigidbody* attachedRigidbody() const;
    ColliderId id() const { return id_; }
    bool created() const { return static_cast<bool>(id_); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Rebuilds the physics side (settings that Bullet cannot change in place).
    void Rebuild();
    // Moves the physics side to the transform if the transform moved.
    virtual void SyncToTransform();

protected:
    Collider() = default;
    Collider(const Collider& o)
        : Component(o), isTrigger_(o.isTrigger_), friction_(o.friction_), bounciness_(o.bounciness_) {}

    // The object's world scale with mirroring removed: shapes have no sign.
    Vector3 AbsoluteScale() const;
    // The shape at the object's current scale; false refuses creation.
    virtual bool BuildShape(ShapeDef& shape) const = 0;
    // Where the shape sits in the object's space (centre, axis).
    virtual Pose Offset() const { return {}; }
    // Creates the physics side; the character controller makes its own.
    virtual ColliderId CreateHandle(PhysicsSystem& system);
    virtual void DestroyHandle(PhysicsSystem& system);
    // A setting of the shape changed: update the physics side in place.
    void ShapeChanged();
    Pose WorldPoseOf(const Pose& offset) const;
    Pose PoseForBody(const Pose& offset, const Rigidbody* body) const;

    ColliderId id_;
    PhysicsSystem* system_ = nullptr;

private:
    friend class PhysicsSystem;
    static constexpr std::uint32_t kNoSlot = UINT32_MAX;

    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    int layer_ = 0;
    Pose lastPose_;
    const Rigidbody* body_ = nullptr;
    // On its body's own object the place on the body depends on these alone.
    bool syncedOnBody_ = false;
    Pose syncedOffset_;
    Vector3 syncedScale_;
    std::uint32_t watchSlot_ = kNoSlot; // its transform's in its system
};

} // namespace Engine
