#pragma once
// 4x4 matrices for placing and projecting things. Column-major storage
// (m[column * 4 + row]), the layout OpenGL reads, so a matrix uploads as is.
// Projections keep the engine's left-handed view space (+Z forward into the
// screen) and map depth near..far to -1..1.
#include <array>

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "base/math/Vector4.h"

namespace Engine {

struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
    // Vertical field of view in degrees; aspect = width / height.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
    // Pixel space with the origin at the bottom-left (the widget tree's space).
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    Vector3 MultiplyPoint(Vector3 p) const;    // with the perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const; // affine part only
    Vector3 MultiplyVector(Vector3 v) const;   // no translation
    // General inverse; the identity when the matrix is singular.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transposed() const;
};

} // namespace Engine
