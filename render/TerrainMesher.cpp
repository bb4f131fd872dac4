/*
 * Builds a terrain's coloured mesh and its chunks, and keeps both until something they were made
 * from changes. MeshFor, ChunksFor and Select each go through Current, which compares the stored
 * entry with the terrain and rebuilds mesh and chunks together when they differ. Select then culls
 * the chunks against the frustum and picks a level for each one left. Entries are keyed by the
 * terrain's address, so Keep has to be told which terrains still live.
 */
#include "render/TerrainMesher.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/terrain/Terrain.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/TerrainLayers.h"

using namespace Engine;

namespace Render {
namespace {

const std::vector<TerrainLayer>& LayersOf(const Terrain& terrain) {
    const TerrainLayers* look = terrain.GetComponent<TerrainLayers>();
    return look && !look->layers.empty() ? look->layers : TerrainLayers::DefaultLayers();
}

} // namespace

// Flattens the colours to three floats a layer, so Current can spot an edited colour with a plain
// vector comparison.
std::vector<float> TerrainMesher::LayerColours(const Terrain& terrain) {
    std::vector<float> s;
    for (const TerrainLayer& layer : LayersOf(terrain))
        s.insert(s.end(), {layer.color.r, layer.color.g, layer.color.b});
    return s;
}

MeshPtr TerrainMesher::Build(const Terrain& terrain) {
    const TerrainData& data = *terrain.terrainData();
    const Vector3 size = data.size();
    const int n = data.heightmapResolution();
    MeshPtr mesh = MeshFactory::HeightGrid(size.x, size.z, n, [&](float u, float v) {
        // Adding 0.5 before the cast rounds to the nearest sample: with n = 5, a u of 0.7499 gives
        // 3.4996 and so 3, where plain truncation would give 2.
        const int x = std::clamp(static_cast<int>(u * static_cast<float>(n - 1) + 0.5f), 0, n - 1);
        const int z = std::clamp(static_cast<int>(v * static_cast<float>(n - 1) + 0.5f), 0, n - 1);
        return data.GetHeightSample(x, z) * size.y;
    });
    const std::vector<TerrainLayer>& layers = LayersOf(terrain);
    std::vector<Color> colors;
    colors.reserve(mesh->vertices().size());
    for (const Vector3& p : mesh->vertices())
        colors.push_back(TerrainLayers::Blend(layers, data.GetLayerWeightsAt(p.x, p.z)));
    mesh->SetColors(std::move(colors));
    mesh->name = "Terrain";
    return mesh;
}

TerrainMesher::Entry* TerrainMesher::Current(const Terrain& terrain) {
    if (!terrain.terrainData()) return nullptr;
    const TerrainData* data = terrain.terrainData().get();
    std::vector<float> colours = LayerColours(terrain);
    // A terrain seen for the first time gets an empty entry here; its null mesh forces the build
    // below.
    Entry& entry = entries_[&terrain];
    if (!entry.mesh || entry.data != data || entry.version != data->version() || entry.colours != colours) {
        MeshPtr mesh = Build(terrain);
        std::vector<TerrainChunk> chunks = TerrainChunks::Build(*mesh, data->heightmapResolution());
        entry = {data, data->version(), std::move(colours), std::move(mesh), std::move(chunks)};
    }
    return &entry;
}

MeshPtr TerrainMesher::MeshFor(const Terrain& terrain) {
    const Entry* entry = Current(terrain);
    return entry ? entry->mesh : nullptr;
}

const std::vector<TerrainChunk>& TerrainMesher::ChunksFor(const Terrain& terrain) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<TerrainChunk> none;
    const Entry* entry = Current(terrain);
    return entry ? entry->chunks : none;
}

void TerrainMesher::Select(const Terrain& terrain, const Frustum& frustum, Vector3 eye, std::vector<MeshPtr>& out) {
    const Entry* entry = Current(terrain);
    if (!entry) return;
    const TerrainData& data = *terrain.terrainData();
    const float spacing =
        std::max(data.size().x, data.size().z) / static_cast<float>(std::max(1, data.heightmapResolution() - 1));
    // Terrains ignore rotation and scale: only their position places them.
    const Vector3 origin = terrain.GetPosition(), local = eye - origin;
    for (const TerrainChunk& chunk : entry->chunks) {
        if (!frustum.SeesBox(origin + (chunk.min + chunk.max) * 0.5f, (chunk.max - chunk.min) * 0.5f)) continue;
        // Clamping the eye into the box gives the box's nearest point, so an eye inside it has
        // distance 0. Measuring from the centre could pick too coarse a level for a chunk
        // underfoot.
        const Vector3 nearest = Vector3::Max(chunk.min, Vector3::Min(chunk.max, local));
        const int level = TerrainChunks::LevelAt(Vector3::Distance(nearest, local), spacing);
        out.push_back(chunk.levels[static_cast<std::size_t>(level)]);
    }
}

void TerrainMesher::Keep(const std::vector<const Terrain*>& alive) {
    std::erase_if(entries_,
                  [&](const auto& e) { return std::find(alive.begin(), alive.end(), e.first) == alive.end(); });
}

} // namespace Render
