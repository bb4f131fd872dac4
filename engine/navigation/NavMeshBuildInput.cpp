/*
 * Gathers shapes into two flat arrays, three floats per vertex and three vertex numbers per
 * triangle. Each shape's indices are shifted by the vertices stored before it, so shapes can come
 * in any order and share no vertices.
 */
#include "engine/navigation/NavMeshBuildInput.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/terrain/TerrainData.h"

namespace Engine {

int NavMeshBuildInput::AddVertex(Vector3 v) {
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    return vertexCount() - 1;
}

bool NavMeshBuildInput::AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices) {
    if (indices.size() % 3 != 0) {
        Log::Error("NavMeshBuildInput: index count " + std::to_string(indices.size()) + " is not a multiple of 3");
        return false;
    }
    // Every index is checked before the first write, so a refused call cannot leave half a shape
    // behind.
    for (int i : indices)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
            Log::Error("NavMeshBuildInput: index " + std::to_string(i) + " outside the vertices");
            return false;
        }
    const int base = vertexCount();
    for (Vector3 v : vertices) AddVertex(v);
    for (int i : indices) triangles_.push_back(base + i);
    return true;
}

void NavMeshBuildInput::AddBox(Vector3 c, Vector3 h, Quaternion q) {
    std::vector<Vector3> v;
    // The bits of i choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is therefore
    // +x, -y, +z, and the index table below depends on this numbering.
    for (int i = 0; i < 8; ++i)
        v.push_back(c + q * Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    // Counter-clockwise seen from outside in a left-handed, Y-up world, which is what Recast expects.
    const std::vector<int> idx = {0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2,
                                  1, 3, 7, 1, 7, 5, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
    AddTriangles(v, idx);
}

void NavMeshBuildInput::AddHeightfield(const TerrainData& t, Vector3 position, int step) {
    // A step of 0 would keep the column loop from ever advancing.
    step = std::max(1, step);
    const int res = t.heightmapResolution();
    const Vector3 size = t.size();
    const float cellX = size.x / static_cast<float>(res - 1), cellZ = size.z / static_cast<float>(res - 1);
    std::vector<int> columns;
    for (int x = 0; x < res; x += step) columns.push_back(x);
    // The last sample is always kept so the mesh reaches the far edge. With 10 samples and a step
    // of 4 the columns are 0, 4, 8 and 9.
    if (columns.back() != res - 1) columns.push_back(res - 1);
    const int n = static_cast<int>(columns.size());
    const int base = vertexCount();
    for (int zi = 0; zi < n; ++zi)
        for (int xi = 0; xi < n; ++xi) {
            const int x = columns[static_cast<std::size_t>(xi)], z = columns[static_cast<std::size_t>(zi)];
            AddVertex(position + Vector3(x * cellX, t.GetHeightSample(x, z) * size.y, z * cellZ));
        }
    for (int zi = 0; zi + 1 < n; ++zi)
        for (int xi = 0; xi + 1 < n; ++xi) {
            // Corner c lies one row further along z than a. The order a, c, b makes the normal
            // point up, which the slope test of the bake needs.
            const int a = base + zi * n + xi, b = a + 1, c = a + n, d = c + 1;
            triangles_.insert(triangles_.end(), {a, c, b, b, c, d});
        }
}

} // namespace Engine
