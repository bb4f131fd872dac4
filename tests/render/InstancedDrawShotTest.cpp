// The same small forest drawn the plain way (one call per renderer, nothing
// culled) and instanced from the cells in view: the pictures match, while
// the instanced frame draws fewer calls and fewer objects. Trees past their
// far-form distance look like the full trees they stand in for.
#include <gtest/gtest.h>

#include "content/models/ModelParts.h"
#include "content/models/NatureModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/view/Camera.h"
#include "engine/view/Light.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/RenderSettings.h"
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

class InstancedDraw : public ::testing::Test {
protected:
    HeadlessLoop loop;
    Render::GameWindow window;

    void SetUp() override {
        const std::string why = Emberwild::Testing::OpenTestWindow(window, loop.world(), kWidth, kHeight);
        ASSERT_TRUE(why.empty()) << why;
        RenderSettings::Reset();
        BuildForest();
    }
    void TearDown() override { RenderSettings::Reset(); }

    // Trees all round the eye out to 150 m, rocks among them, a see-through
    // pane and a two-material box, which take the one-object road.
    static void BuildForest() {
        Camera* eye = GameObject::Create("Eye")->AddComponent<Camera>();
        eye->transform().SetPosition({0, 3, 0});
        eye->transform().SetEulerAngles({8, 0, 0});
        eye->farClipPlane = 400.0f;
        Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
        sun->type = Light::Type::Directional;
        sun->transform().SetEulerAngles({50, 30, 0});
        GameObject* ground = GameObject::Create("Ground");
        ground->AddComponent<MeshFilter>(MeshFactory::Plane(400, 400, 1));
        ground->AddComponent<MeshRenderer>(Emberwild::Models::Paint("Grass", {0.3f, 0.5f, 0.2f}));
        std::uint32_t seed = 1;
        ahead = nullptr;
        for (float z = -150; z <= 150; z += 12)
            for (float x = -150; x <= 150; x += 12) {
                if (x * x + z * z < 36) continue;
                if (static_cast<int>(x + z) % 36 == 0) Emberwild::Models::Rock({x + 3, 0, z}, 1.5f, seed);
                GameObject* tree = Emberwild::Models::Tree({x, 0, z}, 8.0f + static_cast<float>(seed % 5), seed);
                if (x == -6 && z == 18) ahead = tree;
                ++seed;
            }
        auto glass = Emberwild::Models::Paint("Glass", {0.4f, 0.6f, 1.0f, 0.5f});
        glass->mode = Material::Mode::Transparent;
        GameObject* pane = GameObject::Create("Pane");
        pane->transform().SetPosition({-2, 2, 8});
        pane->transform().SetLocalScale({3, 3, 0.1f});
        pane->AddComponent<MeshFilter>(MeshFactory::Box());
        pane->AddComponent<MeshRenderer>(glass);
        GameObject* crate = GameObject::Create("Crate");
        crate->transform().SetPosition({2, 1, 7});
        crate->AddComponent<MeshFilter>(MeshFactory::Box());
        auto* two = crate->AddComponent<MeshRenderer>(Emberwild::Models::Paint("Wood", {0.5f, 0.3f, 0.1f}));
        two->sharedMaterials.push_back(Emberwild::Models::Paint("Varnish", {0.6f, 0.4f, 0.2f}));
    }
    Render::Image Draw(Render::RenderOptions options) {
        window.renderer().options() = options;
        Emberwild::Testing::WithoutLeakTracking([&] { window.Draw(); });
        stats = window.renderer().stats();
        return Render::Screenshot::Read(kWidth, kHeight);
    }
    Render::RenderStats stats;
    static inline GameObject* ahead = nullptr; // the tree straight in front of the eye
};

bool Leafy(const std::uint8_t* p) { return p[1] > p[0] + 20 && p[1] > p[2] + 20; }

TEST_F(InstancedDraw, MatchesThePlainPictureWithFewerCallsAndObjects) {
    const Render::Image plain = Draw({.instancing = false, .drawRanges = true});
    const Render::RenderStats plainStats = stats;
    const Render::Image instanced = Draw({.instancing = true, .drawRanges = true});
    // The forest is in the picture: trees across the middle band.
    int leafy = 0;
    for (int x = 0; x < kWidth; ++x) leafy += Leafy(instanced.PixelFromTop(x, kHeight / 2 - 10)) ? 1 : 0;
    EXPECT_GT(leafy, kWidth / 4);
    const Difference d = Compare(plain, instanced);
    EXPECT_LT(d.meanPerChannel, 0.5);
    EXPECT_LT(d.changedShare, 0.002);
    // Behind the eye is half the forest: culled whole cells of it.
    EXPECT_LT(stats.instances, plainStats.instances * 3 / 4);
    EXPECT_LT(stats.drawCalls, 20);
    EXPECT_GT(plainStats.drawCalls, 1000);
}

TEST_F(InstancedDraw, FarTreesLookLikeTheFullTreesWithFewerTriangles) {
    const Render::Image full = Draw({.instancing = true, .drawRanges = false});
    const Render::RenderStats fullStats = stats;
    const Render::Image forms = Draw({.instancing = true, .drawRanges = true});
    const Difference d = Compare(full, forms);
    EXPECT_LT(d.meanPerChannel, 3.0);
    EXPECT_LT(d.changedShare, 0.03);
    EXPECT_LT(stats.triangles, fullStats.triangles * 2 / 3);
}

} // namespace

namespace {

// The draw lists are kept between frames: a still frame must reuse them
// whole, and a change must still reach the picture exactly as the plain way
// draws it.
TEST_F(InstancedDraw, AStillFrameReusesItsListsAndAMovedTreeStillShows) {
    const Render::Image first = Draw({});
    EXPECT_GT(stats.matricesRefreshed, 1000);
    EXPECT_TRUE(stats.instancesUploaded);
    const Render::Image still = Draw({});
    EXPECT_EQ(stats.matricesRefreshed, 0);
    EXPECT_EQ(stats.cellsRebuilt, 0);
    EXPECT_FALSE(stats.instancesUploaded);
    EXPECT_EQ(Compare(first, still).meanPerChannel, 0.0);

    ASSERT_NE(ahead, nullptr);
    ahead->transform().SetPosition({-2, 0, 14}); // its parts move with it
    const Render::Image moved = Draw({});
    EXPECT_GT(stats.matricesRefreshed, 0);
    EXPECT_LT(stats.matricesRefreshed, 20);
    EXPECT_GE(stats.cellsRebuilt, 1); // one cell in each group of its parts
    EXPECT_LE(stats.cellsRebuilt, 6);
    EXPECT_TRUE(stats.instancesUploaded);
    EXPECT_GT(Compare(still, moved).changedShare, 0.01);
    const Render::Image plain = Draw({.instancing = false, .drawRanges = true});
    const Difference d = Compare(plain, moved);
    EXPECT_LT(d.meanPerChannel, 0.5);
    EXPECT_LT(d.changedShare, 0.002);

    ahead->SetActive(false);
    const Render::Image gone = Draw({});
    EXPECT_GT(Compare(moved, gone).changedShare, 0.01);
    EXPECT_LT(Compare(Draw({.instancing = false, .drawRanges = true}), gone).changedShare, 0.002);
}

} // namespace
