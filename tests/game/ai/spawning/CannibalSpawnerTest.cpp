// The testing spawners: a local one at tagged points with its limits, and
// the resetter that puts fresh cannibals at fixed points.
#include "content/creatures/CreatureTemplates.h"
#include "engine/input/InputSystem.h"
#include "game/ai/spawning/CannibalResetter.h"
#include "game/ai/spawning/CannibalSpawner.h"
#include "game/multiplayer/NetworkActions.h"
#include "game/multiplayer/NetworkService.h"
#include "tests/game/ai/brain/CreatureFixture.h"

namespace Emberwild::AITest {
namespace {

// Puts two tagged points in the scene before any spawner exists. Tests then add a spawner or the
// resetter, let time pass through the base fixture and compare the list of living cannibals with
// the number of objects in the world.
class Spawners : public CreatureFixture {
protected:
    Spawners() {
        Content::RegisterCreatureTemplates();
        for (Engine::Vector3 at : kPoints) {
            Engine::GameObject* point = Engine::GameObject::Create("Point");
            point->SetTag(AI::CannibalSpawner::kSpawnPointTag);
            point->transform().SetPosition(at);
            points.emplace_back(&point->transform());
        }
    }

    // The fields are set before any frame runs, so the spawner's first update already sees them.
    // The tests' waiting times follow from the 3 second interval and the cap of 2.
    AI::CannibalSpawner& Spawner(AI::SpawnMode mode) {
        auto* spawner = Engine::GameObject::Create("Spawner")->AddComponent<AI::CannibalSpawner>();
        spawner->m_Templates = {"Cannibal"};
        spawner->m_SpawnMode = mode;
        spawner->m_SpawnInterval = 3.0f;
        spawner->m_MaxCount = 2;
        return *spawner;
    }
    static bool AtAPoint(const Engine::Transform& t) {
        // Height is ignored and only the distance on the ground counts. The points lie 12 apart,
        // so with a radius of 1 a cannibal can be near only one of them.
        return std::any_of(kPoints.begin(), kPoints.end(), [&](Engine::Vector3 p) {
            return std::hypot(p.x - t.position().x, p.z - t.position().z) < 1.0f; // it may have set off
        });
    }
    // Counts objects by name wherever they came from, so it includes dead cannibals whose object
    // still exists and those a spawner did not make.
    static int Cannibals() {
        int n = 0;
        for (AIEventHandler* hub : Engine::GameObject::FindObjectsOfType<AIEventHandler>())
            n += hub->gameObject().name().find("Cannibal") != std::string::npos;
        return n;
    }

    static constexpr std::array<Engine::Vector3, 2> kPoints{{{-6, 0, -6}, {6, 0, -6}}};
    std::vector<Engine::Ref<Engine::Transform>> points;
};

TEST_F(Spawners, OneCannibalAnIntervalAtATaggedPointUpToTheCapAndAgainAfterADeath) {
    AI::CannibalSpawner& spawner = Spawner(AI::SpawnMode::AllDay);
    // The first spawn does not wait for an interval: there is one cannibal at 0.2 s, a second by
    // 3.2 s and still two at 9.2 s.
    Seconds(0.2);
    ASSERT_EQ(spawner.AliveCannibals().size(), 1u);
    EXPECT_TRUE(AtAPoint(spawner.AliveCannibals()[0]->transform()));
    Seconds(3.0);
    EXPECT_EQ(spawner.AliveCannibals().size(), 2u);
    Seconds(6.0);
    EXPECT_EQ(spawner.AliveCannibals().size(), 2u) << "the cap holds";
    EXPECT_EQ(Cannibals(), 2);
    // The list must shrink as soon as the event is sent, as no frame runs before the next check.
    spawner.AliveCannibals()[0]->Death.Send();
    EXPECT_EQ(spawner.AliveCannibals().size(), 1u) << "a death frees its place";
    Seconds(3.1);
    EXPECT_EQ(spawner.AliveCannibals().size(), 2u);
    // Two are alive, and the object of the dead one is still in the world.
    EXPECT_EQ(Cannibals(), 3);
}

TEST_F(Spawners, NothingSpawnsWhenTheTimeOfDayIsNotKnownToAllowItOrSpawningIsOff) {
    AI::CannibalSpawner& night = Spawner(AI::SpawnMode::AtNight);
    AI::CannibalSpawner& off = Spawner(AI::SpawnMode::AllDay);
    off.m_EnableSpawning = false;
    // Longer than one interval, so a spawner that was allowed to work would have made a cannibal
    // by now.
    Seconds(4.0);
    EXPECT_TRUE(night.AliveCannibals().empty()) << "no clock: no night";
    EXPECT_TRUE(off.AliveCannibals().empty());
    EXPECT_EQ(Cannibals(), 0);
}

TEST_F(Spawners, RemoveAllTakesThisDevicesCannibalsAndSparesTheRooms) {
    NetworkService& network = loop.world().AddSystem<NetworkService>();
    // Offline mode gives the test a room without a server, so NetworkInstantiate can make a
    // cannibal that belongs to the room.
    ASSERT_TRUE(network.client().SetOfflineMode(true));
    network.client().CreateRoom("spawners", {});
    Frames(2);
    const Engine::Ref<Engine::GameObject> roomCannibal(
        NetworkInstantiate("Animals/Cannibal", {0, 0, 5}, Engine::Quaternion::Identity()));
    ASSERT_TRUE(roomCannibal);
    AI::CannibalSpawner& spawner = Spawner(AI::SpawnMode::AllDay);
    Seconds(3.2);
    ASSERT_EQ(spawner.AliveCannibals().size(), 2u);
    // Spawning goes off first, because RemoveAll empties the list and the spawner, below its cap
    // again, could otherwise refill it.
    spawner.m_EnableSpawning = false;
    spawner.RemoveAll();
    Frames(1);
    EXPECT_TRUE(spawner.AliveCannibals().empty());
    // The one left is the room's cannibal; the spawner's two are gone.
    EXPECT_EQ(Cannibals(), 1);
    EXPECT_TRUE(roomCannibal) << "the master removes the room's for everyone";
}

TEST_F(Spawners, TheResetterPutsAFreshCannibalAtEachPointAtStartAndOnO) {
    Engine::InputSystem& input = loop.world().AddSystem<Engine::InputSystem>();
    Engine::GameObject* container = Engine::GameObject::Create("Cannibals");
    // A leftover child that the resetter must clear away at start. The Ref turns false once its
    // object is destroyed, which is how the test sees it go.
    const Engine::Ref<Engine::GameObject> stale(Engine::GameObject::Create("Stale", &container->transform()));
    auto* resetter = Engine::GameObject::Create("Resetter")->AddComponent<AI::CannibalResetter>();
    resetter->m_Container = &container->transform();
    resetter->m_SpawnPoints = points;
    // Turned before the resetter's first frame, so the second cannibal must take on this rotation;
    // the children come in the order of the points.
    points[1]->SetRotation(Engine::Quaternion::Euler(0, 90, 0));
    Frames(1);
    EXPECT_FALSE(stale);
    ASSERT_EQ(container->transform().childCount(), 2);
    const Engine::Ref<Engine::GameObject> first(&container->transform().GetChild(0)->gameObject());
    EXPECT_TRUE(AtAPoint(*container->transform().GetChild(0)));
    EXPECT_NEAR(container->transform().GetChild(1)->eulerAngles().y, 90.0f, 0.5f) << "the point's rotation";
    input.input().PressKey(Engine::KeyCode::O);
    Frames(2);
    EXPECT_FALSE(first) << "replaced";
    // Still two and not four: the new cannibals take the place of the old ones.
    EXPECT_EQ(container->transform().childCount(), 2);
    EXPECT_EQ(Cannibals(), 2);
}

} // namespace
} // namespace Emberwild::AITest
