// The forest's ground drawn in chunks that coarsen with distance looks like
// the full grid drawn whole, from where a player stands and from a hilltop,
// while the tolerance that lets the coarse chunks pass still catches a
// missing terrain and a missing chunk.
#include <gtest/gtest.h>

#include <string>

#include "content/map/ForestLayout.h"
#include "content/map/ForestTerrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "engine/view/Camera.h"
#include "engine/view/Light.h"
#include "engine/view/RenderSettings.h"
#include "engine/view/TerrainLayers.h"
#include "render/GameWindow.h"
#include "render/Screenshot.h"
#include "tests/render/ImageDifference.h"
#include "tests/render/LeakTracking.h"
#include "tests/render/TestWindow.h"

using namespace Engine;
using Emberwild::Testing::Compare;
using Emberwild::Testing::Difference;

namespace {

constexpr int kWidth = 480, kHeight = 270;

// What a level of detail may change: the colours of far ground a little and
// ridges by a pixel or so, never a patch of the picture (a chunk missing
// from the hilltop view changes 1.7 % of the pixels and whole tiles).
bool LooksAlike(const Difference& d) { return d.meanPerChannel < 0.6 && d.changedShare < 0.005 && d.worstTile < 0.25; }

std::string Describe(const Difference& d) {
    return "mean " + std::to_string(d.meanPerChannel) + ", changed " + std::to_string(d.changedShare) +
           ", worst tile " + std::to_string(d.worstTile);
}

class TerrainDetail : public ::testing::Test {
protected:
    HeadlessLoop loop;
    Render::GameWindow window;
    Terrain* terrain = nullptr;
    Camera* eye = nullptr;

    void SetUp() override {
        const std::string why = Emberwild::Testing::OpenTestWindow(window, loop.world(), kWidth, kHeight);
        ASSERT_TRUE(why.empty()) << why;
        // The forest's own ground, light and fog.
        RenderSettings::Reset();
        RenderSettings::fog = true;
        RenderSettings::fogColor = {0.66f, 0.72f, 0.78f, 1.0f};
        RenderSettings::ambientLight = {0.45f, 0.48f, 0.55f, 1.0f};
        GameObject* ground = GameObject::Create("Terrain");
        ground->transform().SetPosition(Emberwild::Content::ForestTerrainOrigin());
        terrain = ground->AddComponent<Terrain>(Emberwild::Content::BuildForestTerrain());
        ground->AddComponent<TerrainLayers>()->layers = {{{0.30f, 0.46f, 0.20f, 1}},
                                                         {{0.42f, 0.33f, 0.22f, 1}},
                                                         {{0.50f, 0.50f, 0.48f, 1}},
                                                         {{0.78f, 0.72f, 0.52f, 1}}};
        Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
        sun->type = Light::Type::Directional;
        sun->transform().SetEulerAngles({50, 30, 0});
        eye = GameObject::Create("Eye")->AddComponent<Camera>();
        eye->farClipPlane = 400.0f;
        eye->fieldOfView = 65.0f;
    }
    void TearDown() override { RenderSettings::Reset(); }

    void LookFrom(Vector3 at, float heightAboveGround, Vector3 euler) {
        at.y = terrain->SampleHeight(at) + heightAboveGround;
        eye->transform().SetPosition(at);
        eye->transform().SetEulerAngles(euler);
    }
    Render::Image Draw(bool detail) {
        window.renderer().options().terrainDetail = detail;
        Emberwild::Testing::WithoutLeakTracking([&] { window.Draw(); });
        stats = window.renderer().stats();
        return Render::Screenshot::Read(kWidth, kHeight);
    }
    Render::RenderStats stats;
};

struct View {
    const char* name;
    Vector3 at;
    float height;
    Vector3 euler;
};

const View kViews[] = {
    {"a player at the first spawn point", Emberwild::Content::ForestLayout::kSpawnPoints[0], 1.7f, {4, 0, 0}},
    {"a hilltop over the lake", {-60, 0, -40}, 40.0f, {18, 60, 0}},
};

TEST_F(TerrainDetail, ChunksLookLikeTheWholeGroundWithFewerTrianglesFromNearAndFar) {
    for (const View& view : kViews) {
        SCOPED_TRACE(view.name);
        LookFrom(view.at, view.height, view.euler);
        const Render::Image whole = Draw(false);
        const Render::RenderStats wholeStats = stats;
        const Render::Image chunks = Draw(true);
        const Difference d = Compare(whole, chunks);
        EXPECT_TRUE(LooksAlike(d)) << Describe(d);
        EXPECT_LT(stats.triangles, wholeStats.triangles / 2);
        EXPECT_GT(stats.terrainChunks, 1);
        EXPECT_LT(stats.terrainChunks, 64) << "the chunks behind the eye are not drawn";
    }
}

TEST_F(TerrainDetail, TheToleranceStillCatchesAMissingTerrainOrChunk) {
    LookFrom(kViews[0].at, kViews[0].height, kViews[0].euler);
    const Render::Image ground = Draw(false);
    terrain->SetEnabled(false);
    const Difference none = Compare(ground, Draw(true));
    EXPECT_FALSE(LooksAlike(none)) << "no ground at all: " << Describe(none);
    terrain->SetEnabled(true);

    // From the hilltop, the coarse chunk 100 m out along the view goes
    // missing: every level of it loses its triangles. (Seen at a grazing
    // angle, the skirts of its neighbours would stand in for it.)
    LookFrom(kViews[1].at, kViews[1].height, kViews[1].euler);
    const Render::Image whole = Draw(false);
    const Vector3 ahead = eye->transform().position() + eye->transform().forward() * 100.0f - terrain->GetPosition();
    int emptied = 0;
    for (const Render::TerrainChunk& chunk : window.renderer().terrains().ChunksFor(*terrain)) {
        if (ahead.x < chunk.min.x || ahead.x > chunk.max.x || ahead.z < chunk.min.z || ahead.z > chunk.max.z) continue;
        for (const MeshPtr& level : chunk.levels) level->SetTriangles({});
        ++emptied;
    }
    ASSERT_EQ(emptied, 1);
    const Difference d = Compare(whole, Draw(true));
    EXPECT_FALSE(LooksAlike(d)) << "a chunk 100 m ahead is missing: " << Describe(d);
}

} // namespace
