// The primitive colliders: box, sphere and capsule.
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

Vector3 AbsScale(const Component& c) {
    const Vector3 s = c.transform().lossyScale();
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

} // namespace

void BoxCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 s) {
    size_ = s;
    ShapeChanged();
}

bool BoxCollider::BuildShape(ShapeDef& shape) const {
    const Vector3 half = Vector3::Scale(size_, AbsScale(*this)) * 0.5f;
    if (!(half.x > 0 && half.y > 0 && half.z > 0)) {
        Log::Error("BoxCollider on '" + gameObject().name() + "': size must be positive");
        return false;
    }
    shape.type = ShapeType::Box;
    shape.halfExtents = half;
    return true;
}

void SphereCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

bool SphereCollider::BuildShape(ShapeDef& shape) const {
    const Vector3 s = AbsScale(*this);
    const float r = radius_ * std::max({s.x, s.y, s.z});
    if (!(r > 0)) {
        Log::Error("SphereCollider on '" + gameObject().name() + "': radius must be positive");
        return false;
    }
    shape.type = ShapeType::Sphere;
    shape.radius = r;
    return true;
}

void CapsuleCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

Pose CapsuleCollider::Offset() const {
    // Bullet's capsule runs along Y.
    if (direction_ == 0) return {center_, Quaternion::Euler(0, 0, 90)};
    if (direction_ == 2) return {center_, Quaternion::Euler(90, 0, 0)};
    return {center_, Quaternion::Identity()};
}

bool CapsuleCollider::BuildShape(ShapeDef& shape) const {
    const Vector3 s = AbsScale(*this);
    const float along = direction_ == 0 ? s.x : (direction_ == 1 ? s.y : s.z);
    const float across = direction_ == 0 ? std::max(s.y, s.z) : (direction_ == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    shape.type = ShapeType::Capsule;
    shape.radius = radius_ * across;
    shape.height = height_ * along;
    if (!(shape.radius > 0)) {
        Log::Error("CapsuleCollider on '" + gameObject().name() + "': radius must be positive");
        return false;
    }
    return true;
}

} // namespace Engine
