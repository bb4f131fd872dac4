// Creatures across a real room: the game (the master) runs them, raw test
// clients see their poses and animations and try to forge them.
#include "GameRoom.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/ai/brain/AIBrain.h"
#include "game/multiplayer/CreaturePoseStream.h"

namespace Emberwild::IntegrationTest {
namespace {

class CreatureRoom : public GameRoom {
protected:
    CreatureRoom() {
        Engine::GameObject* floor = Engine::GameObject::Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({80, 1, 80});
        navigation.BakeScene();
    }

    // Records every pose a peer hears for `view`.
    void WatchPoses(TestClient& peer, Net::ViewId view) {
        peer.client.View(view)->SetObserver(nullptr, [this](Net::StreamReader& stream, const Net::RpcInfo&) {
            const auto position = stream.Read<Engine::Vector3>();
            if (position) poses.push_back(*position);
        });
    }

    Engine::NavigationSystem& navigation = loop.world().AddSystem<Engine::NavigationSystem>();
    std::vector<Engine::Vector3> poses;
};

TEST_F(CreatureRoom, PeersFollowTheMastersCreatureAndHearEachGaitChangeOnce) {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(Enter());
    const Net::ViewId cannibal = GameSpawns(Content::kCannibalTemplate);
    ASSERT_NE(cannibal, 0);
    WatchPoses(watcher, cannibal);
    Listen(watcher, cannibal, "RpcWalkAnim");
    Listen(watcher, cannibal, "RpcRunAnim");
    EntityEventHandler* creature = Spawned(cannibal);
    ASSERT_TRUE(creature->GetComponent<AI::AISettings>()->IsMine());
    // It patrols for 3 s of game time, paced so that the 10 stream sends a second happen.
    std::vector<Engine::Vector3> path;
    for (int i = 0; i < 30; ++i) {
        for (int frame = 0; frame < 6; ++frame) {
            PumpFrames(1);
            path.push_back(creature->transform().position());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(poses.empty());
    for (const Engine::Vector3& pose : poses) {
        float nearest = 1e9f;
        for (const Engine::Vector3& p : path) nearest = std::min(nearest, Engine::Vector3::Distance(p, pose));
        EXPECT_LT(nearest, 0.01f) << "every pose heard is one the master's creature took";
    }
    EXPECT_GE(poses.size(), 3u) << "it keeps telling while it walks";
    EXPECT_LE(poses.size(), 3u * 4u + 1u) << "at most four updates a second";
    std::vector<bool> walk;
    for (const NetTest::Received& r : watcher.rpcs)
        if (r.method == "RpcWalkAnim") walk.push_back(*r.args.at(0).Get<bool>());
    ASSERT_FALSE(walk.empty());
    for (std::size_t i = 1; i < walk.size(); ++i) EXPECT_NE(walk[i], walk[i - 1]) << "one message per change";
}

TEST_F(CreatureRoom, ForgedAnimationsAndPosesFromAPeerAreRefused) {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(Enter());
    const Net::ViewId cannibal = GameSpawns(Content::kCannibalTemplate);
    ASSERT_NE(cannibal, 0);
    hunter.client.Rpc(cannibal, "RpcRunAnim", Net::RpcTarget::All, {Value(true)});
    ASSERT_TRUE(Pump([&] { return log.Count(Engine::LogLevel::Warning, "\"RpcRunAnim\" from actor") == 1; }));
    auto* stream = Spawned(cannibal)->GetComponent<CreaturePoseStream>();
    Net::Values forged{Value(Engine::Vector3{5, 0, 5}), Value(0.0f), Value(std::int32_t{0})};
    Net::StreamReader reader(forged);
    stream->Read(reader, {hunter.client.LocalActor(), cannibal});
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "\"CreaturePose\" from actor"), 1);
    EXPECT_NE(stream->TargetPosition(), (Engine::Vector3{5, 0, 5}));
}

} // namespace
} // namespace Emberwild::IntegrationTest
