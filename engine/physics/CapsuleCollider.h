/*
 * Declares a capsule collider described by centre, radius, full height and axis; the values are
 * kept unscaled, and the object's scale enters when BuildShape fills the shape.
 */
#pragma once
#include "base/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace Engine {

class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; } // 0 = X, 1 = Y, 2 = Z
    void SetDirection(int axis);

protected:
    bool BuildShape(ShapeDef& shape) const override;
    Pose Offset() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    // Y by default, the one axis for which Offset needs no rotation.
    int direction_ = 1;
};

} // namespace Engine
