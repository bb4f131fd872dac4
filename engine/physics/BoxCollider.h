/*
 * Declares a box collider whose size is scaled by its object in BuildShape, while Offset passes
 * the centre on unscaled and without rotation.
 */
#pragma once
#include "base/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    Vector3 size() const { return size_; } // metres before the object's scale
    void SetSize(Vector3 s);

protected:
    bool BuildShape(ShapeDef& shape) const override;
    Pose Offset() const override { return {center_, Quaternion::Identity()}; }

private:
    Vector3 center_;
    Vector3 size_{1, 1, 1};
};

} // namespace Engine
