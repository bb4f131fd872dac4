/*
 * Cuts a terrain's square vertex grid into chunks and meshes each at several levels of detail.
 * Build measures a chunk's bounds, then has one shared ChunkBuilder make its levels, each with
 * twice the sample step of the one before. Skirts hung from the edges inside the terrain cover the
 * cracks between neighbours drawn at different levels. LevelAt chooses a level by distance.
 */
#include "render/TerrainChunks.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/view/MeshFactory.h"

using namespace Engine;

namespace Render {
namespace {

// The grid indices from `first` to `last` every `step`, with `last` always in.
std::vector<int> Samples(int first, int last, int step) {
    // From 0 to 10 by 4 gives 0, 4, 8, 10: the last gap may be shorter, so every level reaches the
    // chunk's border.
    std::vector<int> at;
    for (int i = first; i < last; i += step) at.push_back(i);
    at.push_back(last);
    return at;
}

class ChunkBuilder {
public:
    ChunkBuilder(const Mesh& grid, int resolution) : grid_(grid), n_(resolution) {}

    MeshPtr Level(int x0, int x1, int z0, int z1, int step, float skirtDepth) {
        // The moves at the end of the previous call may leave these buffers in an unspecified
        // state, so each level clears them first.
        v_.clear();
        normals_.clear();
        uv_.clear();
        colours_.clear();
        t_.clear();
        const std::vector<int> xs = Samples(x0, x1, step), zs = Samples(z0, z1, step);
        const auto row = static_cast<std::uint32_t>(xs.size());
        for (int z : zs)
            for (int x : xs) Copy(static_cast<std::size_t>(z * n_ + x));
        for (std::uint32_t z = 0; z + 1 < zs.size(); ++z)
            for (std::uint32_t x = 0; x + 1 < row; ++x) {
                // Vertices lie row by row along x, so i + row is the next sample in z.
                const std::uint32_t i = z * row + x;
                Quad(i, i + row, i + row + 1, i + 1);
            }
        // The terrain's own border has no neighbour to part from.
        const auto columns = static_cast<std::uint32_t>(zs.size());
        std::vector<std::uint32_t> first, last, left, right;
        for (std::uint32_t x = 0; x < row; ++x) {
            first.push_back(x);
            last.push_back((columns - 1) * row + x);
        }
        for (std::uint32_t z = 0; z < columns; ++z) {
            left.push_back(z * row);
            right.push_back(z * row + row - 1);
        }
        if (z0 > 0) Skirt(first, skirtDepth);
        if (z1 < n_ - 1) Skirt(last, skirtDepth);
        if (x0 > 0) Skirt(left, skirtDepth);
        if (x1 < n_ - 1) Skirt(right, skirtDepth);
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "Terrain chunk";
        mesh->SetVertices(std::move(v_));
        mesh->SetNormals(std::move(normals_));
        mesh->SetUV(std::move(uv_));
        mesh->SetColors(std::move(colours_));
        mesh->SetTriangles(std::move(t_));
        MeshFactory::OrientTriangles(*mesh);
        return mesh;
    }

private:
    void Copy(std::size_t at) {
        v_.push_back(grid_.vertices()[at]);
        normals_.push_back(grid_.normals()[at]);
        uv_.push_back(grid_.uv()[at]);
        colours_.push_back(grid_.colors()[at]);
    }
    // Adds a sunken copy of a vertex and returns its index. Pushing back a vector's own element is
    // allowed even when the vector has to grow.
    std::uint32_t Lowered(std::uint32_t vertex, float drop) {
        v_.push_back(v_[vertex] - Vector3(0, drop, 0));
        normals_.push_back(normals_[vertex]);
        uv_.push_back(uv_[vertex]);
        colours_.push_back(colours_[vertex]);
        return static_cast<std::uint32_t>(v_.size() - 1);
    }
    // A wall of the edge's own colours and normals from the edge down, so what
    // shows through a crack looks like the ground beside it.
    void Skirt(const std::vector<std::uint32_t>& edge, float depth) {
        // Samples always yields at least its last index, so the edge is never empty.
        std::uint32_t previous = Lowered(edge.front(), depth);
        for (std::size_t i = 1; i < edge.size(); ++i) {
            const std::uint32_t lowered = Lowered(edge[i], depth);
            Quad(edge[i - 1], edge[i], lowered, previous);
            previous = lowered;
        }
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        t_.insert(t_.end(), {a, b, c, a, c, d});
    }

    const Mesh& grid_;
    int n_;
    std::vector<Vector3> v_, normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colours_;
    std::vector<std::uint32_t> t_;
};

} // namespace

std::vector<TerrainChunk> TerrainChunks::Build(const Mesh& grid, int n) {
    std::vector<TerrainChunk> chunks;
    // Copy reads all four arrays with one unchecked index, so a grid that is not n x n, or lacks
    // an attribute for some vertex, gives no chunks.
    if (n < 2 || grid.vertices().size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(n) ||
        grid.normals().size() != grid.vertices().size() || grid.uv().size() != grid.vertices().size() ||
        grid.colors().size() != grid.vertices().size())
        return chunks;
    ChunkBuilder builder(grid, n);
    const int last = n - 1;
    for (int z0 = 0; z0 < last; z0 += kQuadsPerChunk)
        for (int x0 = 0; x0 < last; x0 += kQuadsPerChunk) {
            // Neighbours share their border samples, as one chunk's x1 is the next one's x0. The
            // last chunk of a row or column may be smaller.
            const int x1 = std::min(x0 + kQuadsPerChunk, last), z1 = std::min(z0 + kQuadsPerChunk, last);
            TerrainChunk chunk;
            const Vector3 first = grid.vertices()[static_cast<std::size_t>(z0 * n + x0)];
            chunk.min = chunk.max = first;
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    const Vector3 p = grid.vertices()[static_cast<std::size_t>(z * n + x)];
                    chunk.min = Vector3::Min(chunk.min, p);
                    chunk.max = Vector3::Max(chunk.max, p);
                }
            // A coarse edge is a straight line between samples of this chunk, so
            // the ground beside it never lies further below than the chunk's
            // own rise; the margin covers rounding.
            const float depth = chunk.max.y - chunk.min.y + 0.5f;
            for (int level = 0; level < TerrainChunk::kLevels; ++level)
                chunk.levels[static_cast<std::size_t>(level)] = builder.Level(x0, x1, z0, z1, 1 << level, depth);
            // The bounds take in the skirts too. This has to follow the depth calculation, which
            // uses the ground's own rise.
            chunk.min.y -= depth;
            chunks.push_back(std::move(chunk));
        }
    return chunks;
}

// Level k starts at kDistancePerStep * spacing * 2^k. If the first two multiply to 50, level 1
// starts at 100 and level 2, where there is one, at 200. The coarsest level has no far limit.
int TerrainChunks::LevelAt(float distance, float spacing) {
    int level = 0;
    while (level + 1 < TerrainChunk::kLevels &&
           distance >= kDistancePerStep * spacing * static_cast<float>(1 << (level + 1)))
        ++level;
    return level;
}

} // namespace Render
