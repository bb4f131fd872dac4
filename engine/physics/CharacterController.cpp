/*
 * Ties a game object's transform to a CharacterMotor that does the actual sweeping. The motor
 * exists only between CreateHandle and DestroyHandle; outside that span setters just store their
 * values, and Move warns and returns 0. Move pushes the transform into the motor, lets it slide,
 * copies the result back and then tells the object's hit handlers.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

// The motor is not copied, since it owns one collider in the world; the copy gets its own when
// CreateHandle runs.
CharacterController::CharacterController(const CharacterController& o)
    : Collider(o),
      height_(o.height_),
      radius_(o.radius_),
      center_(o.center_),
      slopeLimit_(o.slopeLimit_),
      stepOffset_(o.stepOffset_),
      skinWidth_(o.skinWidth_) {}

CharacterController::~CharacterController() = default;

Vector3 CharacterController::CapsuleCentre() const { return transform().TransformPoint(center_); }

bool CharacterController::BuildShape(ShapeDef& shape) const {
    shape.type = ShapeType::Capsule;
    shape.radius = radius_;
    shape.height = height_;
    return radius_ > 0.0f;
}

ColliderId CharacterController::CreateHandle(PhysicsSystem& system) {
    CharacterMotorDef d;
    d.position = CapsuleCentre();
    d.height = height_;
    d.radius = radius_;
    d.slopeLimit = slopeLimit_;
    d.stepOffset = stepOffset_;
    d.skinWidth = skinWidth_;
    d.layer = gameObject().layer();
    // Cast to Collider* before it becomes untyped user data, because Move casts it back to exactly
    // that type.
    d.userData = static_cast<Collider*>(this);
    motor_ = std::make_unique<CharacterMotor>(system.world(), d);
    return motor_->collider();
}

// Destroying the motor also destroys its collider in the world.
void CharacterController::DestroyHandle(PhysicsSystem&) { motor_.reset(); }

void CharacterController::SyncToTransform() {
    if (!motor_) return;
    const Vector3 centre = CapsuleCentre();
    // Differences up to about 0.00001 are ignored, so rounding in the transform does not
    // reposition the motor.
    if ((centre - motor_->position()).SqrMagnitude() > 1e-10f) motor_->SetPosition(centre);
    if (gameObject().layer() != system_->world().GetColliderLayer(id_)) motor_->SetLayer(gameObject().layer());
}

unsigned CharacterController::Move(Vector3 motion) {
    if (!motor_) {
        Log::Warning("CharacterController on '" + gameObject().name() + "': Move while disabled ignored");
        return 0;
    }
    // Picks up a transform or layer changed since the last move, so the sweep starts where the
    // object now is.
    SyncToTransform();
    const unsigned flags = motor_->Move(motion, Time::deltaTime());
    // Adds the difference of the two centres, which keeps the center_ offset out of the result: an
    // object at (0, 0, 0) with centre (0, 1, 0) and a motor ending at (1, 1, 0) moves to (1, 0,
    // 0).
    transform().SetPosition(transform().position() + (motor_->position() - CapsuleCentre()));
    // Copied first: a hook may move or resize the controller.
    const std::vector<ControllerHit> hits = motor_->hits();
    for (const ControllerHit& h : hits) {
        ControllerColliderHit hit;
        hit.controller = this;
        hit.collider = static_cast<Collider*>(h.userData);
        hit.rigidbody = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
        hit.gameObject = hit.collider ? &hit.collider->gameObject() : nullptr;
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = h.moveDirection;
        hit.moveLength = h.moveLength;
        // Indexed, with the count read again on each pass, because a handler may add or remove
        // components.
        for (std::size_t i = 0; i < gameObject().componentCount(); ++i)
            if (auto* handler = dynamic_cast<ControllerColliderHitHandler*>(&gameObject().componentAt(i)))
                handler->OnControllerColliderHit(hit);
    }
    return flags;
}

void CharacterController::SetHeight(float h) {
    height_ = h;
    if (motor_) motor_->SetSize(height_, radius_);
}

void CharacterController::SetRadius(float r) {
    radius_ = r;
    if (motor_) motor_->SetSize(height_, radius_);
}

void CharacterController::SetCenter(Vector3 c) {
    center_ = c;
    if (motor_) motor_->SetPosition(CapsuleCentre());
}

void CharacterController::SetSlopeLimit(float d) {
    slopeLimit_ = d;
    if (motor_) motor_->SetSlopeLimit(d);
}

void CharacterController::SetStepOffset(float m) {
    stepOffset_ = m;
    if (motor_) motor_->SetStepOffset(m);
}

void CharacterController::SetSkinWidth(float m) {
    skinWidth_ = m;
    // The skin reaches the motor through the def filled in CreateHandle, so the handle is rebuilt
    // instead of adjusted in place.
    Rebuild();
}

} // namespace Engine
