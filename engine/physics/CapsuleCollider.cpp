/*
 * Builds a capsule shape along a chosen local axis: BuildShape scales radius and height, and
 * Offset turns the Y-aligned capsule onto that axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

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
    // Clamped because Offset and BuildShape treat whatever is not 0 or 1 as Z.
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
    const Vector3 s = AbsoluteScale();
    // Height follows the scale of the capsule's own axis, radius the larger of the other two. With
    // direction 1 and scale (1, 2, 3), radius 0.5 becomes 1.5 and height 2 becomes 4.
    const float along = direction_ == 0 ? s.x : (direction_ == 1 ? s.y : s.z);
    const float across =
        direction_ == 0 ? std::max(s.y, s.z) : (direction_ == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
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
