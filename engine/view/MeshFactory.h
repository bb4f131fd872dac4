#pragma once
// Generated primitives, centred on the origin unless said otherwise, with
// outward normals, texture coordinates and white vertex colours. Segment
// counts below their minimum are raised to it (3 around, 2 up a sphere).
#include <functional>

#include "engine/view/Mesh.h"

namespace Engine {

class MeshFactory {
public:
    static MeshPtr Box(Vector3 size = Vector3::One());
    static MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Total height tip to tip (at least 2 x radius), along Y.
    static MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
    static MeshPtr Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // Base at y = 0, tip at y = height.
    static MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // In the XZ plane facing up.
    static MeshPtr Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
    // A grid of resolution x resolution samples over width x depth metres,
    // starting at the origin and growing along +X and +Z, with y = height(u, v)
    // for u, v in 0..1.
    static MeshPtr HeightGrid(float width, float depth, int resolution,
                              const std::function<float(float, float)>& height);

    // Turns every triangle so its winding agrees with its vertex normals.
    static void OrientTriangles(Mesh& mesh);
};

} // namespace Engine
