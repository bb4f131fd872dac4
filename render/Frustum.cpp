/*
 * Turns a view-projection matrix into six unnormalised planes, then rejects a box once it lies
 * wholly behind one of them.
 */
#include "render/Frustum.h"

#include <cmath>

namespace Render {

using Engine::Vector3;
using Engine::Vector4;

Frustum::Frustum(const Engine::Matrix4x4& vp) {
    // Rows of the matrix combine into the clip-space inequalities -w <= x,y,z <= w.
    const auto row = [&vp](int r) { return Vector4(vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)); };
    const Vector4 x = row(0), y = row(1), z = row(2), w = row(3);
    planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
}

bool Frustum::SeesBox(Vector3 c, Vector3 e) const {
    for (const Vector4& p : planes_) {
        // How far the box extends along the plane's normal: normal (1, 0, 0) and half sizes (2, 3,
        // 4) reach 2.
        const float reach = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w + reach < 0.0f) return false;
    }
    return true;
}

} // namespace Render
