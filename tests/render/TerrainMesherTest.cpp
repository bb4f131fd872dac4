// The terrain's mesh is kept while nothing about the ground changed and made
// again after any change that shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/terrain/Terrain.h"
#include "engine/view/TerrainLayers.h"
#include "render/Frustum.h"
#include "render/TerrainMesher.h"

using namespace Engine;

namespace {

// Feeds small terrains to a TerrainMesher and checks both forms it hands out: the single mesh from
// MeshFor, and the chunks with their levels from ChunksFor and Select. Reuse is judged by pointer:
// the same MeshPtr means the mesh was kept, another means it was made again. Rolling supplies the
// uneven ground that the chunk tests share.
float Highest(const MeshPtr& mesh) {
    float top = 0;
    for (const Vector3& p : mesh->vertices()) top = std::max(top, p.y);
    return top;
}

TEST(TerrainMesherTest, KeepsTheMeshUntilTheGroundOrItsColoursChange) {
    HeadlessLoop loop;
    auto data = std::make_shared<TerrainData>(5, Vector3{40, 10, 40});
    GameObject* ground = GameObject::Create("Ground");
    auto* terrain = ground->AddComponent<Terrain>(data);
    auto* look = ground->AddComponent<TerrainLayers>();
    look->layers = TerrainLayers::DefaultLayers();
    Render::TerrainMesher mesher;

    const MeshPtr first = mesher.MeshFor(*terrain);
    ASSERT_TRUE(first);
    EXPECT_EQ(mesher.MeshFor(*terrain), first) << "nothing changed";

    // Samples are shares of the terrain's height, so 1.0 on a 10 m terrain puts the top at 10 m.
    data->SetHeightSample(2, 2, 1.0f);
    const MeshPtr raised = mesher.MeshFor(*terrain);
    EXPECT_NE(raised, first);
    EXPECT_FLOAT_EQ(Highest(raised), 10.0f);

    // The colour is written straight into the layer with no call to the mesher, which has to
    // notice it at the next MeshFor.
    look->layers.front().color = {1, 0, 1, 1};
    const MeshPtr recoloured = mesher.MeshFor(*terrain);
    EXPECT_NE(recoloured, raised);

    // The new data has the same size and resolution, so comparing dimensions alone would miss the
    // swap; its flat ground brings the top back to 0.
    terrain->SetTerrainData(std::make_shared<TerrainData>(5, Vector3{40, 10, 40}));
    const MeshPtr swapped = mesher.MeshFor(*terrain);
    EXPECT_NE(swapped, recoloured);
    EXPECT_FLOAT_EQ(Highest(swapped), 0.0f);
}

} // namespace

namespace {

// A rolling 65 x 65 ground of 2 m cells: two chunks a side.
struct Rolling {
    // Declared first, so it is built before the terrain is created and destroyed after the mesher
    // and the data.
    HeadlessLoop loop;
    std::shared_ptr<TerrainData> data = std::make_shared<TerrainData>(65, Vector3{128, 20, 128});
    Terrain* terrain = nullptr;
    Render::TerrainMesher mesher;
    Rolling() {
        // The waves keep samples within 0.1 to 0.9, which is 2 to 18 m of the 20 m height, so no
        // hill is flattened at either limit.
        for (int z = 0; z < 65; ++z)
            for (int x = 0; x < 65; ++x)
                data->SetHeightSample(x, z,
                                      0.5f + 0.4f * std::sin(static_cast<float>(x) * 0.3f) *
                                                 std::cos(static_cast<float>(z) * 0.2f));
        terrain = GameObject::Create("Ground")->AddComponent<Terrain>(data);
    }
};

std::size_t Triangles(const MeshPtr& mesh) { return mesh->triangles().size() / 3; }

TEST(TerrainChunksTest, EveryLevelKeepsTheGroundsSamplesAndHangsSkirtsBelowIt) {
    Rolling ground;
    const MeshPtr full = ground.mesher.MeshFor(*ground.terrain);
    const std::vector<Render::TerrainChunk>& chunks = ground.mesher.ChunksFor(*ground.terrain);
    ASSERT_EQ(chunks.size(), 4u);
    std::size_t fullDetail = 0;
    for (const Render::TerrainChunk& chunk : chunks) {
        for (std::size_t level = 0; level < chunk.levels.size(); ++level) {
            const MeshPtr& mesh = chunk.levels[level];
            ASSERT_TRUE(mesh && mesh->Validate()) << "level " << level;
            if (level > 0) {
                // Halving the cells each way would leave a quarter of the ground triangles, 2048
                // down to 512 for 32 x 32 cells; the limit of a third leaves room for skirts,
                // which shrink more slowly.
                EXPECT_LT(Triangles(mesh), Triangles(chunk.levels[level - 1]) / 3) << "level " << level;
            }
            // Ground vertices sit exactly on a sample; skirt vertices hang
            // below the chunk's lowest ground, past anything a neighbour at
            // another level can show along the shared edge.
            float lowest = chunk.max.y;
            // Gathered first and checked after the loop, because the lowest ground is known only
            // once every vertex has been seen.
            std::vector<float> skirts;
            for (const Vector3& p : mesh->vertices()) {
                EXPECT_TRUE(p.x >= chunk.min.x && p.x <= chunk.max.x && p.z >= chunk.min.z && p.z <= chunk.max.z);
                // Dividing by the 2 m spacing gives the sample's index; rounding keeps 63.999 at
                // sample 32, where truncation would give 31.
                const int x = static_cast<int>(std::lround(p.x / 2.0f)), z = static_cast<int>(std::lround(p.z / 2.0f));
                if (std::fabs(p.y - ground.data->GetHeightSample(x, z) * 20.0f) < 1e-4f) {
                    lowest = std::min(lowest, p.y);
                } else {
                    skirts.push_back(p.y);
                }
            }
            EXPECT_FALSE(skirts.empty());
            for (const float y : skirts) {
                EXPECT_LT(y, lowest);
                // The chunk's box has to reach down to the foot of its skirts, give or take a
                // millimetre of rounding.
                EXPECT_GE(y, chunk.min.y - 1e-3f);
            }
        }
        fullDetail += Triangles(chunk.levels[0]);
    }
    // Full detail: the whole grid once, plus the skirts of the inner edges.
    EXPECT_GE(fullDetail, Triangles(full));
    // Four chunks, two inner edges each, two triangles for each of 32 cells: at most 512 more.
    EXPECT_LE(fullDetail, Triangles(full) + 4 * 2 * 2 * 32);
}

TEST(TerrainChunksTest, AViewDrawsTheChunksInFrontCoarserFartherAndKeepsThemUntilTheGroundChanges) {
    Rolling ground;
    // This reference is read only before the height changes below, as new chunks are made then.
    const std::vector<Render::TerrainChunk>& chunks = ground.mesher.ChunksFor(*ground.terrain);
    ASSERT_EQ(chunks.size(), 4u);
    // Over the first chunk, near its outer edge, looking along +z over
    // the chunks of the first column.
    const Vector3 eye{10, 40, 2};
    const Matrix4x4 view = Matrix4x4::TRS(eye, Quaternion::Euler(20, 0, 0), Vector3::One()).Inverse();
    // At the far edge, some 130 m along the view, half of 40 degrees reaches about 47 m sideways:
    // from x = 10 to 57, short of the second column at 64.
    const Render::Frustum frustum(Matrix4x4::Perspective(40, 1.0f, 0.1f, 400) * view);
    std::vector<MeshPtr> drawn;
    ground.mesher.Select(*ground.terrain, frustum, eye, drawn);
    ASSERT_EQ(drawn.size(), 2u) << "the second column lies outside the view";
    EXPECT_EQ(drawn[0], chunks[0].levels[0]) << "the chunk under the eye at full detail";
    // Chunks run along x first, so index 2 is the first column's second row. It starts 62 m ahead
    // and at least 22 m below the eye, so over 65 m away, past the 64 m where level 1 begins.
    EXPECT_EQ(drawn[1], chunks[2].levels[1]) << "the one beyond it coarser";

    std::vector<MeshPtr> again;
    ground.mesher.Select(*ground.terrain, frustum, eye, again);
    EXPECT_EQ(again, drawn) << "nothing changed: the same meshes";
    ground.data->SetHeightSample(3, 3, 1.0f);
    // Emptied so that the count of two holds whether Select appends or replaces.
    again.clear();
    ground.mesher.Select(*ground.terrain, frustum, eye, again);
    ASSERT_EQ(again.size(), 2u);
    // The old meshes are still held in drawn, so a new one cannot turn up at the same address.
    EXPECT_NE(again[0], drawn[0]) << "a new height makes new chunks";
}

TEST(TerrainChunksTest, LevelsGrowWithDistanceInStepsOfTheSampleSpacing) {
    using Render::TerrainChunks;
    // Level 1 starts at 32 spacings and each further level at twice the distance, up to level 3:
    // 64, 128 and 256 m for 2 m samples. With 4 m samples the first step moves out to 128 m, so
    // 127 m is still level 0.
    for (const auto& [distance, spacing, level] : std::vector<std::tuple<float, float, int>>{
             {0, 2, 0}, {63, 2, 0}, {64, 2, 1}, {128, 2, 2}, {256, 2, 3}, {5000, 2, 3}, {127, 4, 0}, {128, 4, 1}})
        EXPECT_EQ(TerrainChunks::LevelAt(distance, spacing), level) << distance << " m, " << spacing << " m apart";
}

} // namespace
