#pragma once
// A half-line from `origin` along `direction` (unit length when built by
// the engine), in world metres.
#include "base/math/Vector3.h"

namespace Engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0.0f, 0.0f, 1.0f};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace Engine
