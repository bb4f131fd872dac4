// The terrain's mesh is kept while nothing about the ground changed and made
// again after any change that shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/terrain/Terrain.h"
#include "engine/view/TerrainLayers.h"
#include "render/TerrainMesher.h"

using namespace Engine;

namespace {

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

    data->SetHeightSample(2, 2, 1.0f);
    const MeshPtr raised = mesher.MeshFor(*terrain);
    EXPECT_NE(raised, first);
    EXPECT_FLOAT_EQ(Highest(raised), 10.0f);

    look->layers.front().color = {1, 0, 1, 1};
    const MeshPtr recoloured = mesher.MeshFor(*terrain);
    EXPECT_NE(recoloured, raised);

    terrain->SetTerrainData(std::make_shared<TerrainData>(5, Vector3{40, 10, 40}));
    const MeshPtr swapped = mesher.MeshFor(*terrain);
    EXPECT_NE(swapped, recoloured);
    EXPECT_FLOAT_EQ(Highest(swapped), 0.0f);
}

} // namespace
