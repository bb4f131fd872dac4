/*
 * Describes a sphere to the collider base: its center goes out as a position offset, and the
 * rotation is identity because turning a sphere changes nothing.
 */
#pragma once
#include "base/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);

protected:
    bool BuildShape(ShapeDef& shape) const override;
    Pose Offset() const override { return {center_, Quaternion::Identity()}; }

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

} // namespace Engine
