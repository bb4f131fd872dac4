#pragma once
// The kinematic character capsule: moved only by Move, it slides along what
// it hits, climbs steps up to stepOffset, treats ground steeper than
// slopeLimit as a wall and reports CollisionFlags (Below = 4). Other
// colliders and queries see it as a capsule collider.
#include <memory>

#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"

namespace Engine {

class CharacterController : public Collider {
public:
    CharacterController() = default;
    CharacterController(const CharacterController& o);
    ~CharacterController() override;

    // Moves by `motion` metres; returns CollisionFlags bits. Hit hooks run during the call.
    unsigned Move(Vector3 motion);

    bool isGrounded() const { return motor_ && motor_->isGrounded(); }
    Vector3 velocity() const { return motor_ ? motor_->velocity() : Vector3{}; }
    unsigned collisionFlags() const { return motor_ ? motor_->collisionFlags() : 0u; }

    float height() const { return height_; }
    void SetHeight(float h);
    float radius() const { return radius_; }
    void SetRadius(float r);
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float slopeLimit() const { return slopeLimit_; } // degrees
    void SetSlopeLimit(float degrees);
    float stepOffset() const { return stepOffset_; } // metres
    void SetStepOffset(float metres);
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float metres);

    void SyncToTransform() override;

protected:
    bool BuildShape(ShapeDef& shape) const override;
    ColliderId CreateHandle(PhysicsSystem& system) override;
    void DestroyHandle(PhysicsSystem& system) override;

private:
    Vector3 CapsuleCentre() const;

    float height_ = 2.0f;
    float radius_ = 0.5f;
    Vector3 center_;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.02f;
    std::unique_ptr<CharacterMotor> motor_;
};

} // namespace Engine
