#pragma once
// A query hit in scene terms.
#include "base/math/Vector3.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    int triangleIndex = -1; // mesh colliders only
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;

    Transform* transform() const;
    GameObject* gameObject() const;
    explicit operator bool() const { return collider != nullptr; }
};

} // namespace Engine
