/*
 * Turns a radius and the object's scale into a sphere shape; the setters store any value, and
 * BuildShape does the checking.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

void SphereCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

bool SphereCollider::BuildShape(ShapeDef& shape) const {
    const Vector3 s = AbsoluteScale();
    // The largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
    const float r = radius_ * std::max({s.x, s.y, s.z});
    if (!(r > 0)) {
        Log::Error("SphereCollider on '" + gameObject().name() + "': radius must be positive");
        return false;
    }
    shape.type = ShapeType::Sphere;
    shape.radius = r;
    return true;
}

} // namespace Engine
