/*
 * Feeds the box's size and centre to the physics shape; each setter stores its value and then
 * calls ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

void BoxCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 s) {
    size_ = s;
    ShapeChanged();
}

bool BoxCollider::BuildShape(ShapeDef& shape) const {
    const Vector3 half = Vector3::Scale(size_, AbsoluteScale()) * 0.5f;
    // Written as a negated test so that a NaN extent is refused along with zero and negative ones.
    if (!(half.x > 0 && half.y > 0 && half.z > 0)) {
        Log::Error("BoxCollider on '" + gameObject().name() + "': size must be positive");
        return false;
    }
    shape.type = ShapeType::Box;
    shape.halfExtents = half;
    return true;
}

} // namespace Engine
