// The forest as creatures walk it: no ground under the lake, its shore kept.
#include <gtest/gtest.h>

#include "content/map/ForestLayout.h"
#include "content/map/ForestTerrain.h"
#include "content/map/ForestWorld.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace {

using Emberwild::Content::ForestLayout;

TEST(ForestNavigation, TheLakeBedBelowTheWaterIsLeftOutAndItsShoreKept) {
    Engine::NavMeshBuildInput in;
    in.AddHeightfield(*Emberwild::Content::BuildForestTerrain(), Emberwild::Content::ForestTerrainOrigin());
    const Engine::Vector3 centre{ForestLayout::kLakeCentre.x, ForestLayout::kWaterLevel, ForestLayout::kLakeCentre.z};
    const float shoreX = centre.x + ForestLayout::kLakeRadius * 1.6f;
    const Engine::Vector3 shore{shoreX, Emberwild::Content::ForestHeight(shoreX, centre.z), centre.z};
    const struct {
        bool withTheForestsVolumes;
        bool bedFound;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        Engine::NavMeshBuildSettings settings = Emberwild::Content::ForestNavigation();
        settings.cellSize = 1.0f; // coarser than the game's: the volume is what is tested, and the bake stays short
        if (!c.withTheForestsVolumes) settings.excluded.clear();
        const auto mesh = Engine::NavMeshBuilder::Build(in, settings);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->SamplePosition(centre, 10.0f).has_value(), c.bedFound) << "3 m below the water";
        EXPECT_TRUE(mesh->SamplePosition(shore, 2.0f).has_value()) << "the shore is walked";
    }
}

} // namespace
