/*
 * Computes the shape of the forest from noise and the layout's landmarks, then turns it into
 * terrain data. ForestHeight is the source of the ground: it depends on the world position alone,
 * so other code can ask for a height without having a terrain. BuildForestTerrain samples it into
 * a height grid, and Paint and PlantTrees then read heights and slopes back from that grid, which
 * is why they run after the heights are set. World coordinates are centred on the origin, while
 * the terrain data counts from its corner, so the code converts between them by
 * ForestTerrainOrigin.
 */
#include "content/map/ForestTerrain.h"

#include <algorithm>
#include <cmath>

#include "content/map/ForestLayout.h"
#include "base/math/Mathf.h"
#include "engine/terrain/TerrainData.h"
#include "engine/util/Noise.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

using L = ForestLayout;

// Smoothstep: 0 up to t = 0, 1 from t = 1, and level at both ends so that blends leave no crease.
// For example, 0.25 gives 0.0625 * 2.5 = 0.156.
float Smooth(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// Sums three layers of noise with features of about 160, 59 and 18 metres, each weaker than the
// one before. The constant offsets keep the first two layers from sampling the same spot of the
// noise at the origin.
float Hills(float x, float z) {
    const float u = x / 160.0f, v = z / 160.0f;
    float h = 14.0f * Noise::Perlin(u + 11.3f, v + 4.1f);
    h += 6.0f * Noise::Perlin(u * 2.7f + 3.0f, v * 2.7f + 9.0f);
    h += 1.2f * Noise::Perlin(u * 9.0f, v * 9.0f);
    return h;
}

// Higher ground towards the edges keeps the world closed in.
float Rim(float x, float z) {
    // The larger of the two axis distances makes the rim follow the square border. It starts at
    // 0.8 * 256 = 204.8 m from the centre, is 15 m high at 230.4 m and 30 m at the border.
    const float edge = std::max(std::fabs(x), std::fabs(z)) / (L::kSize * 0.5f);
    return 30.0f * Smooth((edge - 0.8f) / 0.2f);
}

float Distance2D(float x, float z, Vector3 p) { return std::hypot(x - p.x, z - p.z); }

} // namespace

Vector3 ForestTerrainOrigin() { return {-L::kSize * 0.5f, 0.0f, -L::kSize * 0.5f}; }

float ForestHeight(float x, float z) {
    float h = 2.0f + Hills(x, z) + Rim(x, z);
    // Lake basin: down to 3 metres below the water at the centre.
    const float lake = Distance2D(x, z, L::kLakeCentre) / L::kLakeRadius;
    // Within 0.6 radii (33 m) the bed is flat at height 0, and at 1.4 radii (77 m) the blend has
    // reached the natural ground, so skipping it beyond that leaves no step.
    if (lake < 1.4f) h = Mathf::Lerp(L::kWaterLevel - 3.0f, h, Smooth((lake - 0.6f) / 0.8f));
    // Clearings: level with the ground at their centre.
    for (const Vector3& spawn : L::kSpawnPoints) {
        const float d = Distance2D(x, z, spawn);
        // Leaves out the rim and the lake, which is right only while the spawn points lie beyond
        // the reach of both.
        const float centre = 2.0f + Hills(spawn.x, spawn.z);
        // Flat up to 45 m from the spawn point, half blended at 55 m and natural ground from 65 m.
        h = Mathf::Lerp(centre, h, Smooth((d - L::kClearingRadius) / 20.0f));
    }
    // Heights are stored as fractions of kMaxHeight, so the clamp keeps them within 0 to 1.
    return std::clamp(h, 0.0f, L::kMaxHeight);
}

namespace {

void Paint(TerrainData& data) {
    const int res = data.alphamapResolution();
    const float cell = L::kSize / static_cast<float>(res);
    const Vector3 origin = ForestTerrainOrigin();
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) {
            // Samples the middle of each cell: with 128 cells of 4 m, cell 0 is read at 2 m. These
            // are terrain coordinates; the noise below adds the origin to get world ones.
            const float lx = (static_cast<float>(x) + 0.5f) * cell, lz = (static_cast<float>(z) + 0.5f) * cell;
            const float height = data.GetInterpolatedHeight(lx, lz);
            const float slope = Vector3::Angle(Vector3::Up(), data.GetInterpolatedNormal(lx, lz));
            const float patch = Noise::Perlin((lx + origin.x) / 23.0f, (lz + origin.z) / 23.0f);
            // The first matching rule wins, so a steep bank near the water is sand, not rock. Each
            // branch keeps the sum of the weights at 1.
            float w[LayerCount] = {1.0f, 0.0f, 0.0f, 0.0f};
            if (height < L::kWaterLevel + 1.2f)
                w[Grass] = 0.0f, w[Sand] = 1.0f;
            else if (slope > 28.0f)
                w[Grass] = 0.0f, w[Rock] = 1.0f;
            else if (patch > 0.62f)
                w[Grass] = 0.3f, w[Dirt] = 0.7f;
            for (int layer = 0; layer < LayerCount; ++layer) data.SetAlphamap(x, z, layer, w[layer]);
        }
}

// Takes world coordinates and converts them for the height and slope lookups. Ground below 4.5 m
// is refused, which keeps trees off the sand painted below 4.2 m.
bool TreeAllowed(const TerrainData& data, float x, float z) {
    for (const Vector3& spawn : L::kSpawnPoints)
        if (Distance2D(x, z, spawn) < L::kClearingRadius + 3.0f) return false;
    if (Distance2D(x, z, L::kTowerCentre) < 8.0f) return false;
    const Vector3 origin = ForestTerrainOrigin();
    const float lx = x - origin.x, lz = z - origin.z;
    if (data.GetInterpolatedHeight(lx, lz) < L::kWaterLevel + 1.5f) return false;
    return Vector3::Angle(Vector3::Up(), data.GetInterpolatedNormal(lx, lz)) < 30.0f;
}

// A jittered grid thinned by noise: stands of forest with glades between.
void PlantTrees(TerrainData& data) {
    const Vector3 origin = ForestTerrainOrigin();
    // 512 / 7 gives 73 cells a side. Leaving out the outermost ones gives the jitter room: a noise
    // value of 0 shifts a tree by -0.7 cells, so cell 1 still lands 2.1 m inside the edge.
    const int count = static_cast<int>(L::kSize / L::kTreeSpacing);
    for (int iz = 1; iz < count - 1; ++iz)
        for (int ix = 1; ix < count - 1; ++ix) {
            const float jx = Noise::Perlin(ix * 0.73f, iz * 0.37f) - 0.5f,
                        jz = Noise::Perlin(iz * 0.61f, ix * 0.29f) - 0.5f;
            const float x = origin.x + (static_cast<float>(ix) + jx * 1.4f) * L::kTreeSpacing;
            const float z = origin.z + (static_cast<float>(iz) + jz * 1.4f) * L::kTreeSpacing;
            if (Noise::Perlin(x / 60.0f + 5.0f, z / 60.0f + 1.0f) < 0.42f || !TreeAllowed(data, x, z)) continue;
            TreeInstance tree;
            // Tree positions are fractions of the terrain's size, so world x = 0 becomes 0.5.
            tree.position = {(x - origin.x) / L::kSize, 0.0f, (z - origin.z) / L::kSize};
            tree.position.y = data.GetInterpolatedHeight(x - origin.x, z - origin.z) / L::kMaxHeight;
            tree.heightScale = 0.8f + 0.5f * Noise::Perlin(x * 0.31f, z * 0.17f);
            tree.widthScale = tree.heightScale;
            tree.rotation = Noise::Perlin(x * 0.11f, z * 0.13f) * 6.2831853f;
            data.AddTreeInstance(tree);
        }
}

} // namespace

std::shared_ptr<TerrainData> BuildForestTerrain() {
    auto data = std::make_shared<TerrainData>(L::kResolution, Vector3{L::kSize, L::kMaxHeight, L::kSize});
    // The samples include both edges, so 257 of them span 256 steps of 2 m.
    const float step = L::kSize / static_cast<float>(L::kResolution - 1);
    const Vector3 origin = ForestTerrainOrigin();
    std::vector<float> heights(static_cast<std::size_t>(L::kResolution) * L::kResolution);
    for (int z = 0; z < L::kResolution; ++z)
        for (int x = 0; x < L::kResolution; ++x)
            heights[static_cast<std::size_t>(z) * L::kResolution + x] =
                ForestHeight(origin.x + x * step, origin.z + z * step) / L::kMaxHeight;
    data->SetHeights(heights);
    data->SetAlphamapLayout(128, LayerCount);
    Paint(*data);
    PlantTrees(*data);
    return data;
}

} // namespace Emberwild::Content
