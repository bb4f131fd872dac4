/*
 * Tests whether a world point lies in the probe's box, whose axes stay aligned with the world
 * because only the object's position is used.
 */
#include "engine/view/ReflectionProbe.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace Engine {

bool ReflectionProbe::Contains(Vector3 p) const {
    const Vector3 d = p - transform().position();
    return std::fabs(d.x) <= size.x * 0.5f && std::fabs(d.y) <= size.y * 0.5f && std::fabs(d.z) <= size.z * 0.5f;
}

} // namespace Engine
