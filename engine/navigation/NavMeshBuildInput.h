#pragma once
// Triangle soup a navigation mesh is baked from, in world space.
#include <vector>

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"

namespace Engine {

class TerrainData;

class NavMeshBuildInput {
public:
    // Indices outside `vertices` are logged and the call adds nothing.
    bool AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices);
    void AddBox(Vector3 center, Vector3 halfExtents, Quaternion rotation = Quaternion::Identity());
    // A terrain whose lowest corner is at `position`; `step` samples per triangle edge (1 = full detail).
    void AddHeightfield(const TerrainData& terrain, Vector3 position, int step = 1);

    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

private:
    int AddVertex(Vector3 v);
    std::vector<float> vertices_;
    std::vector<int> triangles_;
};

} // namespace Engine
