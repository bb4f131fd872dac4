#pragma once
// What a CharacterController's move touched, handed to every component of
// the controller's object that implements ControllerColliderHitHandler.
#include "base/math/Vector3.h"

namespace Engine {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;   // null when what was hit is not a component collider
    Rigidbody* rigidbody = nullptr; // the hit collider's body, if any
    GameObject* gameObject = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 moveDirection;
    float moveLength = 0.0f;
};

class ControllerColliderHitHandler {
public:
    virtual ~ControllerColliderHitHandler() = default;
    virtual void OnControllerColliderHit(const ControllerColliderHit& hit) = 0;
};

} // namespace Engine
