/*
 * Puts a navigation agent component into a headless scene built from box colliders, bakes the
 * walkable mesh from them, and steps the loop at 60 Hz to see where the agent goes. One scene is
 * baked by a direct call, the other on demand. In both, the colliders exist before the bake, and
 * the agent's object is placed before the component is added, since the agent is expected on the
 * mesh at once.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

using namespace Engine;

namespace {

GameObject* Block(const char* name, Vector3 at, Vector3 size) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

} // namespace

TEST(NavMeshAgentInScene, BakesTheSceneAndWalksAroundTheWallToItsStoppingDistance) {
    HeadlessLoop loop;
    loop.world().AddSystem<PhysicsSystem>();
    auto& nav = loop.world().AddSystem<NavigationSystem>();
    Block("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Block("Wall", {0, 1, 0}, {12, 2, 0.5f});
    GameObject* crate = Block("Loose crate", {-8, 3, -8}, {1, 1, 1});
    crate->AddComponent<Rigidbody>(); // bodies are not baked
    ASSERT_TRUE(nav.BakeScene());
    EXPECT_TRUE(nav.SamplePosition({-8, 0, -8}, 0.5f)) << "the crate left no hole";

    GameObject* wolf = GameObject::Create("Wolf");
    wolf->transform().SetPosition({0, 0, -5});
    auto* agent = wolf->AddComponent<NavMeshAgent>();
    agent->SetStoppingDistance(1.0f);
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    EXPECT_TRUE(agent->hasPath());
    // No step has run yet, so the search must have finished inside SetDestination.
    EXPECT_FALSE(agent->pathPending());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    bool crossed = false;
    for (int i = 0; i < 60 * 15; ++i) {
        loop.Step(1, 1.0 / 60.0);
        const Vector3 p = wolf->transform().position();
        // The wall's footprint is 12 by 0.5 m about the origin; once set, the flag stays set, so a
        // single step inside it fails the test.
        crossed = crossed || (std::abs(p.x) < 6.0f && std::abs(p.z) < 0.25f);
    }
    EXPECT_FALSE(crossed) << "never through the wall";
    const Vector3 p = wolf->transform().position();
    EXPECT_NEAR(Vector3::Distance({p.x, 0, p.z}, {0, 0, 5}), 1.0f, 0.05f);
    EXPECT_NEAR(agent->remainingDistance(), 1.0f, 0.05f);
    // It faces the way it last walked: towards the destination.
    const Vector3 facing = wolf->transform().forward();
    EXPECT_GT(Vector3::Dot(facing, (Vector3(0, 0, 5) - p).Normalized()), 0.9f);
}

// A chased target moves every frame: the agent searches 4 times a second and
// drags the path's end along between searches.
TEST(NavMeshAgentInScene, AMovingDestinationIsSearchedFourTimesASecondAndFollowedBetween) {
    HeadlessLoop loop;
    loop.world().AddSystem<PhysicsSystem>();
    auto& nav = loop.world().AddSystem<NavigationSystem>();
    Block("Floor", {0, -0.5f, 0}, {40, 1, 40});
    nav.BakeWhenNeeded({});
    GameObject* hound = GameObject::Create("Hound");
    hound->transform().SetPosition({0, 0, -10});
    auto* agent = hound->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->isOnNavMesh()) << "the first agent bakes the scene";
    for (int i = 0; i < 120; ++i) {
        const float x = -5.0f + 0.08f * static_cast<float>(i);
        ASSERT_TRUE(agent->SetDestination({x, 0, 10}));
        // Read before the step and on every frame: the target moves 0.08 m a frame, so an end left
        // at the last search would miss the 1 mm tolerance.
        EXPECT_NEAR(agent->path().corners.back().x, x, 1e-3f) << "frame " << i;
        loop.Step(1, 1.0 / 60.0);
    }
    // 120 steps of 1/60 s at 4 searches a second make 8; a search per call would make 120.
    EXPECT_EQ(agent->pathSearches(), 8) << "two seconds";
}
