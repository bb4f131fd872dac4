#pragma once
// A terrain's ground cut into square chunks, each made at a few levels of
// detail from the full grid, so a view draws only the chunks in front of it
// and far ground with fewer, larger triangles. Every level of a chunk takes
// its vertices (heights, normals, painted colours) from the full grid, so a
// coarse chunk only drops samples. Two chunks at different levels disagree
// between the samples of their shared edge: a skirt hangs from each inner
// edge, below the ground, to fill that crack.
#include <array>
#include <vector>

#include "base/math/Vector3.h"
#include "engine/view/Mesh.h"

namespace Render {

struct TerrainChunk {
    static constexpr int kLevels = 4; // each level has half the samples per side of the one before
    Engine::Vector3 min, max;         // terrain space, skirts included
    std::array<Engine::MeshPtr, kLevels> levels;
};

class TerrainChunks {
public:
    static constexpr int kQuadsPerChunk = 32; // per side, at full detail
    // A level's triangles may span this fraction of their distance from the
    // eye at most: level k is drawn from kDistancePerStep x its step on.
    static constexpr float kDistancePerStep = 16.0f;

    // The chunks of a grid of `resolution` x `resolution` samples, row z then
    // column x, as the terrain's full mesh holds them.
    static std::vector<TerrainChunk> Build(const Engine::Mesh& grid, int resolution);
    // The level to draw at `distance` from the eye, for samples `spacing` apart.
    static int LevelAt(float distance, float spacing);
};

} // namespace Render
