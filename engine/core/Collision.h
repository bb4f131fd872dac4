#pragma once
// Contact data handed to the contact hooks by the physics module.
#include <vector>

#include "base/math/Vector3.h"

namespace Engine {

class Collider;
class GameObject;

struct ContactPoint {
    Vector3 point;        // world space
    Vector3 normal;       // points from the other collider towards this one
    float separation = 0; // negative when penetrating, in scene units
};

struct Collision {
    Collider* collider = nullptr;     // the other collider
    GameObject* gameObject = nullptr; // the other collider's object
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;
};

} // namespace Engine
