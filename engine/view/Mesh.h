#pragma once
// Geometry kept on the CPU: per-vertex positions, normals, texture
// coordinates and colours, and triangles as index triples. The renderer
// uploads a mesh once per `version`; every setter bumps it.
//
// Invariants the renderer relies on, enforced by Validate(): normals, uvs and
// colours are either empty or as long as the vertices, and every index names
// a vertex.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/math/Color.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"

namespace Engine {

struct Bounds {
    Vector3 center;
    Vector3 extents; // half sizes
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
};

class Mesh {
public:
    std::string name = "Mesh";

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }
    const Bounds& bounds() const { return bounds_; }
    unsigned version() const { return version_; }

    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUV(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    void SetTriangles(std::vector<std::uint32_t> t);
    void Clear();

    // Area-weighted smooth normals from the triangles.
    void RecalculateNormals();
    void RecalculateBounds();
    // Every vertex gets `color` (composed models tint their parts this way).
    void Paint(Color color);
    // Appends `other` moved by `offset`, keeping its attributes where both
    // meshes carry them.
    void Append(const Mesh& other, Vector3 offset = Vector3::Zero());

    // False (with the reason logged once per call) when the invariants above
    // are broken; the renderer then skips the mesh instead of reading past
    // the end of an array.
    bool Validate() const;

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> triangles_;
    Bounds bounds_;
    unsigned version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace Engine
