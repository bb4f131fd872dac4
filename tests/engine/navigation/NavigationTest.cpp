/*
 * Bakes meshes directly from boxes and heightfields, with no scene, then asks them for paths and
 * nearest points and drives the agent's motor over them. Build hands back the mesh by owning
 * pointer, null when the input or the settings are refused, so the tests check it before use. The
 * motor takes a plain pointer to the mesh, which the test keeps alive for as long as it steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/LogCapture.h"
#include "engine/navigation/NavAgentMotor.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/terrain/TerrainData.h"

using namespace Engine;

namespace {

// A 20 x 20 floor (top at y = 0) split by a wall along X from x = -6 to 6 at z = 0.
struct WalledFloor : ::testing::Test {
    static std::unique_ptr<NavMesh> Bake() {
        NavMeshBuildInput in;
        // AddBox takes half extents: 0.5 either side of y = -0.5 puts the top at y = 0.
        in.AddBox({0, -0.5f, 0}, {10, 0.5f, 10});
        in.AddBox({0, 1, 0}, {6, 1, 0.25f});
        return NavMeshBuilder::Build(in);
    }
    std::unique_ptr<NavMesh> mesh = Bake();
};

bool InsideWall(Vector3 p) { return std::abs(p.x) < 6.0f && std::abs(p.z) < 0.25f; }

} // namespace

TEST_F(WalledFloor, PathGoesAroundTheWall) {
    ASSERT_TRUE(mesh);
    const NavMeshPath path = mesh->CalculatePath({0, 0, -5}, {0, 0, 5});
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    // Each leg from a point 5 m off the wall's middle to its end is sqrt(36 + 25) = 7.81 m, so the
    // way round is about 15.6 m against 10 m straight through.
    EXPECT_GT(path.Length(), 2.0f * std::sqrt(36.0f + 25.0f) - 0.5f) << "around an end of the wall";
    EXPECT_NEAR(path.corners.back().z, 5.0f, 0.1f);
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        for (float t = 0; t <= 1.0f; t += 0.05f)
            EXPECT_FALSE(InsideWall(Vector3::LerpUnclamped(path.corners[i - 1], path.corners[i], t)));
}

TEST_F(WalledFloor, UnreachableTargetGivesAPartialPathAndOffMeshAnInvalidOne) {
    NavMeshBuildInput in;
    in.AddBox({0, -0.5f, 0}, {5, 0.5f, 5});
    in.AddBox({30, -0.5f, 0}, {5, 0.5f, 5}); // an island nothing reaches
    auto islands = NavMeshBuilder::Build(in);
    ASSERT_TRUE(islands);
    const NavMeshPath partial = islands->CalculatePath({0, 0, 0}, {30, 0, 0});
    EXPECT_EQ(partial.status, NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(partial.corners.empty());
    // The near island ends at x = 5, so the path's end must stay on it rather than jump the 20 m
    // gap.
    EXPECT_LT(partial.corners.back().x, 5.1f);
    EXPECT_EQ(islands->CalculatePath({0, 0, 0}, {0, 50, 0}).status, NavMeshPathStatus::PathInvalid);
}

TEST_F(WalledFloor, SamplingFindsTheNearestPointAndFailsBeyondTheDistance) {
    ASSERT_TRUE(mesh);
    auto above = mesh->SamplePosition({3, 1.0f, 5}, 2.0f);
    ASSERT_TRUE(above);
    EXPECT_NEAR(above->x, 3.0f, 0.05f);
    EXPECT_NEAR(above->z, 5.0f, 0.05f);
    EXPECT_NEAR(above->y, 0.0f, 0.25f);
    // Off the side of the floor: the nearest point is the eroded edge (10 - agent radius).
    auto beside = mesh->SamplePosition({11.0f, 0, 5}, 2.0f);
    ASSERT_TRUE(beside);
    // The edge lies at 10 - 0.5 = 9.5, which is 1.5 m from the query and so within the 2 m
    // allowed; from x = 14 below it is 4.5 m away and out of reach.
    EXPECT_NEAR(beside->x, 9.5f, 0.3f);
    EXPECT_FALSE(mesh->SamplePosition({3, 3.0f, 5}, 2.0f)) << "3 m above, 2 m allowed";
    EXPECT_FALSE(mesh->SamplePosition({14.0f, 0, 5}, 2.0f));
    // Comparisons with NaN are false, so a distance check alone could let such a point through; it
    // has to be refused.
    EXPECT_FALSE(mesh->SamplePosition({3, NAN, 5}, 2.0f));
}

TEST_F(WalledFloor, AgentReachesADestinationAroundTheWallAndStopsWithinItsStoppingDistance) {
    ASSERT_TRUE(mesh);
    for (float stopping : {0.0f, 1.5f}) {
        SCOPED_TRACE(stopping);
        NavAgentMotor agent(mesh.get(), {0, 0, -5});
        agent.settings.stoppingDistance = stopping;
        ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
        EXPECT_TRUE(agent.hasPath());
        float topSpeed = 0;
        for (int i = 0; i < 60 * 20; ++i) {
            agent.Step(1.0f / 60.0f);
            topSpeed = std::max(topSpeed, agent.velocity().Magnitude());
            ASSERT_FALSE(InsideWall(agent.position())) << "step " << i;
        }
        // Measured at the agent's own height, so a small offset between mesh and floor does not
        // count.
        const float left = Vector3::Distance(agent.position(), {0, agent.position().y, 5});
        EXPECT_LE(left, stopping + 0.05f);
        EXPECT_GE(left, stopping - 0.05f);
        EXPECT_NEAR(agent.remainingDistance(), stopping, 0.05f);
        EXPECT_LT(agent.velocity().Magnitude(), 0.05f);
        EXPECT_LE(topSpeed, agent.settings.speed + 1e-3f);
        EXPECT_GT(topSpeed, agent.settings.speed * 0.9f);
    }
}

TEST_F(WalledFloor, StoppedAgentHoldsAndWarpLandsOnTheMesh) {
    ASSERT_TRUE(mesh);
    NavAgentMotor agent(mesh.get(), {0, 0, -5});
    agent.SetDestination({8, 0, -5});
    agent.SetStopped(true);
    for (int i = 0; i < 120; ++i) agent.Step(1.0f / 60.0f);
    EXPECT_NEAR(agent.position().x, 0.0f, 1e-3f);
    // No new destination is given: stopping has to keep the path so that the walk resumes.
    agent.SetStopped(false);
    for (int i = 0; i < 120; ++i) agent.Step(1.0f / 60.0f);
    EXPECT_GT(agent.position().x, 3.0f);
    EXPECT_TRUE(agent.Warp({-3, 1.0f, 6}));
    EXPECT_NEAR(agent.position().y, 0.0f, 0.25f);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.Warp({50, 0, 50}));
}

TEST(NavMeshBake, TerrainWithASteepHillIsWalkableOnlyWhereItIsGentle) {
    // 65 samples over 64 m put one on each metre, so column index and x in metres agree; 0.75 of
    // the 20 m height range is 15 m.
    TerrainData terrain(65, {64, 20, 64});
    std::vector<float> h(65 * 65, 0.0f);
    for (int z = 0; z < 65; ++z)
        for (int x = 48; x < 65; ++x) h[z * 65 + x] = 0.75f; // a 15 m cliff along x >= 48 m
    terrain.SetHeights(h);
    NavMeshBuildInput in;
    in.AddHeightfield(terrain, {0, 0, 0});
    NavMeshBuildSettings settings;
    settings.tileSize = 32; // several tiles, stitched
    auto mesh = NavMeshBuilder::Build(in, settings);
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->tileCount(), 4);
    const NavMeshPath path = mesh->CalculatePath({5, 0, 5}, {40, 0, 60});
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_EQ(mesh->CalculatePath({5, 0, 5}, {56, 15, 30}).status, NavMeshPathStatus::PathPartial)
        << "the plateau is not reachable up the cliff";
}

TEST(NavMeshBake, BadInputIsRefusedWithALog) {
    LogCapture log;
    EXPECT_FALSE(NavMeshBuilder::Build(NavMeshBuildInput{}));
    NavMeshBuildInput in;
    // Index 3 is out of range with a single vertex given. The box added next makes the input
    // valid, so the last refusal is due to the radius alone.
    EXPECT_FALSE(in.AddTriangles({{0, 0, 0}}, {0, 0, 3}));
    in.AddBox({0, -0.5f, 0}, {5, 0.5f, 5});
    NavMeshBuildSettings bad;
    bad.agentRadius = -1;
    EXPECT_FALSE(NavMeshBuilder::Build(in, bad));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST(NavMeshBake, AnExcludedVolumeLeavesOutTheGroundBetweenItsHeightsOnly) {
    NavMeshBuildInput in;
    in.AddBox({0, -0.5f, 0}, {10, 0.5f, 10});
    const NavMeshVolume leftHalf{{{-11, 0, -11}, {0, 0, -11}, {0, 0, 11}, {-11, 0, 11}}, -5.0f, 1.0f};
    // Same outline, but its top at y = -1 lies below the walkable surface at y = 0, so no ground
    // is removed.
    const NavMeshVolume belowTheFloor{leftHalf.outline, -5.0f, -1.0f};
    const struct {
        NavMeshVolume volume;
        bool leftWalkable;
    } cases[] = {{leftHalf, false}, {belowTheFloor, true}};
    for (const auto& c : cases) {
        NavMeshBuildSettings settings;
        settings.excluded = {c.volume};
        auto mesh = NavMeshBuilder::Build(in, settings);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->SamplePosition({-5, 0, 0}, 1.0f).has_value(), c.leftWalkable) << c.volume.maxHeight;
        EXPECT_TRUE(mesh->SamplePosition({5, 0, 0}, 1.0f).has_value()) << "the right half stays";
    }
    // Started after the good bakes, so the count covers the refused one alone.
    LogCapture log;
    NavMeshBuildSettings bad;
    bad.excluded = {{{{0, 0, 0}, {1, 0, 0}}, 0.0f, 1.0f}};
    EXPECT_FALSE(NavMeshBuilder::Build(in, bad)) << "an outline of two points";
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}
