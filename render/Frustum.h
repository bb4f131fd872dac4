#pragma once
// The six planes of a view-projection, for throwing away whole batches of
// instances that cannot reach the screen. Conservative: a box that touches
// the view, or lies across a corner outside it, counts as seen.
#include <array>

#include "base/math/Matrix4x4.h"
#include "base/math/Vector3.h"
#include "base/math/Vector4.h"

namespace Render {

class Frustum {
public:
    // Planes face inwards; depth -1..1 as the engine's projections give it.
    explicit Frustum(const Engine::Matrix4x4& viewProjection);
    // An axis-aligned box by its centre and half sizes.
    bool SeesBox(Engine::Vector3 centre, Engine::Vector3 extents) const;

private:
    std::array<Engine::Vector4, 6> planes_;
};

} // namespace Render
