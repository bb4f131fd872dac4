/*
 * Stores vertex attributes and triangle indices, derives normals and bounds from them, and joins
 * meshes together. Setters take one array at a time without checking it against the others, so a
 * mesh may be inconsistent while it is being filled; Validate() is the check for the finished
 * state. Each change of an array raises the version, and new vertices also refresh the bounds.
 */
#include "engine/view/Mesh.h"

#include "engine/core/Log.h"

namespace Engine {

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
    ++version_;
}

void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    ++version_;
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    ++version_;
}

void Mesh::SetTriangles(std::vector<std::uint32_t> t) {
    triangles_ = std::move(t);
    ++version_;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = {};
    ++version_;
}

// Each triangle adds its face normal to its three corners, and the sums are normalised at the end.
// Faces that share a vertex therefore blend smoothly, while vertices duplicated at one position
// keep separate normals. Triangles with an index out of range are skipped.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(vertices_.size());
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const std::uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
        // The cross product's length is twice the area: larger faces weigh more.
        const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // A vertex used by no triangle, or only by ones without area, has a zero sum and no direction
    // to normalise, so it gets up.
    for (Vector3& n : normals) n = n.SqrMagnitude() > 0.0f ? n.Normalized() : Vector3::Up();
    SetNormals(std::move(normals));
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 lo = vertices_.front(), hi = vertices_.front();
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::Paint(Color color) { SetColors(std::vector<Color>(vertices_.size(), color)); }

void Mesh::Append(const Mesh& other, Vector3 offset) {
    const std::size_t before = vertices_.size();
    // Indices of the other mesh count from its own first vertex. With 4 vertices already here, its
    // index 2 becomes 6. This count and the three flags below must be taken before the vertices
    // grow. An empty mesh passes its half of each test, so it takes over whatever complete
    // attributes the other one has.
    const auto base = static_cast<std::uint32_t>(before);
    // An attribute survives only when both sides have it for every vertex.
    const bool keepNormals = normals_.size() == before && other.normals_.size() == other.vertices_.size();
    const bool keepUV = uv_.size() == before && other.uv_.size() == other.vertices_.size();
    const bool keepColors = colors_.size() == before && other.colors_.size() == other.vertices_.size();
    for (const Vector3& v : other.vertices_) vertices_.push_back(v + offset);
    if (keepNormals)
        normals_.insert(normals_.end(), other.normals_.begin(), other.normals_.end());
    else
        normals_.clear();
    if (keepUV)
        uv_.insert(uv_.end(), other.uv_.begin(), other.uv_.end());
    else
        uv_.clear();
    if (keepColors)
        colors_.insert(colors_.end(), other.colors_.begin(), other.colors_.end());
    else
        colors_.clear();
    for (std::uint32_t i : other.triangles_) triangles_.push_back(base + i);
    // Rebuilds normals for the whole mesh, including vertices that had their own before. It has to
    // follow the triangle loop, or the appended part would have no faces to take them from.
    if (!keepNormals) RecalculateNormals();
    RecalculateBounds();
    ++version_;
}

bool Mesh::Validate() const {
    const std::size_t n = vertices_.size();
    auto fail = [this](const std::string& why) {
        Log::Error("Mesh '" + name + "' cannot be drawn: " + why);
        return false;
    };
    if (!normals_.empty() && normals_.size() != n) return fail("normal count differs from vertex count");
    if (!uv_.empty() && uv_.size() != n) return fail("uv count differs from vertex count");
    if (!colors_.empty() && colors_.size() != n) return fail("colour count differs from vertex count");
    if (triangles_.size() % 3 != 0) return fail("index count is not a multiple of 3");
    for (std::uint32_t i : triangles_)
        if (i >= n) return fail("index " + std::to_string(i) + " past the last vertex");
    return true;
}

} // namespace Engine
