// Creatures across a real room: the game (the master) runs them, raw test
// clients see their poses and animations, try to forge them, and own the
// players the creatures hit.
#include <algorithm>

#include "GameRoom.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/ai/brain/AIBrain.h"
#include "game/multiplayer/CreaturePoseBatch.h"
#include "game/multiplayer/CreaturePoseStream.h"

namespace Emberwild::IntegrationTest {
namespace {

// One creature's entry in a stream update as a peer heard it. The part of state above the low 8
// bits is a voice's index plus one: voices[1] arrives as 2 << 8 = 512, and 0 there means no voice.
struct HeardPose {
    Net::ViewId view;
    Engine::Vector3 position;
    int state;
};

class CreatureRoom : public GameRoom {
protected:
    // The floor is 1 thick and centred at -0.5, so its top lies at height 0, and it reaches from
    // -40 to 40 both ways. It has to be in place and sized before the bake, which builds the
    // walkable ground from the scene.
    explicit CreatureRoom(const std::string& config = "") : GameRoom(config) {
        Engine::GameObject* floor = Engine::GameObject::Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({80, 1, 80});
        navigation.BakeScene();
    }

    // Records every pose a peer hears, and how many stream updates carried them.
    void WatchPoses(TestClient& peer) {
        // The peer registers the same scene view number that the game's batch sends on; without a
        // view of its own it would have nothing to attach the observer to.
        Net::NetworkView* view = peer.client.AddSceneView(CreaturePoseBatch::kSceneViewId);
        view->SetObserver(nullptr, [this](Net::StreamReader& stream, const Net::RpcInfo&) {
            ++updates;
            const auto count = stream.Read<std::int32_t>();
            for (int i = 0; count && i < *count; ++i) {
                const auto view = stream.Read<std::int32_t>();
                const auto position = stream.Read<Engine::Vector3>();
                // This value is not kept, but it must be read to move the stream on; otherwise the
                // state would be read from the wrong place. A failed read gives an empty result,
                // and such an entry is skipped.
                stream.Read<float>();
                const auto state = stream.Read<std::int32_t>();
                if (view && position && state) poses.push_back({static_cast<Net::ViewId>(*view), *position, *state});
            }
        });
    }
    // Keeps the order of arrival, so the last element is the newest pose heard.
    std::vector<Engine::Vector3> PosesOf(Net::ViewId view) const {
        std::vector<Engine::Vector3> out;
        for (const HeardPose& pose : poses)
            if (pose.view == view) out.push_back(pose.position);
        return out;
    }

    // Initialised before the constructor body, which bakes through it, and after the base class,
    // which supplies the loop.
    Engine::NavigationSystem& navigation = loop.world().AddSystem<Engine::NavigationSystem>();
    std::vector<HeardPose> poses;
    int updates = 0;
};

TEST_F(CreatureRoom, PeersFollowTheMastersCreatureWithinHalfAMetreAndHearEachGaitChangeOnce) {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(Enter());
    WatchPoses(watcher);
    const Net::ViewId cannibal = GameSpawns(Content::kCannibalTemplate);
    ASSERT_NE(cannibal, 0);
    Listen(watcher, cannibal, "RpcWalkAnim");
    Listen(watcher, cannibal, "RpcRunAnim");
    EntityEventHandler* creature = Spawned(cannibal);
    auto* settings = creature->GetComponent<AI::AISettings>();
    ASSERT_TRUE(settings->IsMine());
    // It walks for 3 s of game time on a known way (a patrol may wait), paced so that the 10 stream sends a second happen.
    creature->GetComponent<AI::AIBrain>()->SetEnabled(false);
    settings->Movement().StopMoving("Walk");
    settings->Movement().MoveTo({0, 0, -20}, false);
    std::vector<Engine::Vector3> path;
    // 30 rounds of 6 frames are 180 frames, the 3 s of game time, and 30 sleeps of 100 ms take
    // about as long in real time. The position is noted after each frame because a send may fall
    // on any of them.
    for (int i = 0; i < 30; ++i) {
        for (int frame = 0; frame < 6; ++frame) {
            PumpFrames(1);
            path.push_back(creature->transform().position());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // A growl goes out with the next pose, as the clip's place in the creature's voices.
    auto* stream = creature->GetComponent<CreaturePoseStream>();
    ASSERT_GE(stream->voices.size(), 2u);
    SoundPlayer growl;
    // A single clip leaves the player no choice, so the voice number expected below is fixed:
    // index 1 is sent as 2.
    growl.m_Sounds = {stream->voices[1]};
    settings->PlayVoice(growl);
    ASSERT_TRUE(Pump(
        [&] { return std::any_of(poses.begin(), poses.end(), [](const HeardPose& p) { return p.state >> 8 == 2; }); }));
    // The poses are filtered anew at each try, because the creature's newest pose may arrive while
    // waiting.
    ASSERT_TRUE(Pump([&] {
        const auto heard = PosesOf(cannibal);
        return !heard.empty() && Engine::Vector3::Distance(heard.back(), creature->transform().position()) < 0.5f;
    })) << "the last pose heard is within half a metre of the master's creature";
    const std::vector<Engine::Vector3> heard = PosesOf(cannibal);
    // A pose may be old but not invented: each one heard has to lie within a centimetre of some
    // noted position.
    for (const Engine::Vector3& pose : heard) {
        float nearest = 1e9f;
        for (const Engine::Vector3& p : path) nearest = std::min(nearest, Engine::Vector3::Distance(p, pose));
        EXPECT_LT(nearest, 0.01f) << "every pose heard is one the master's creature took";
    }
    EXPECT_GE(heard.size(), 5u) << "it keeps telling while it walks";

    std::vector<bool> walk;
    for (const NetTest::Received& r : watcher.rpcs)
        if (r.method == "RpcWalkAnim") walk.push_back(*r.args.at(0).Get<bool>());
    ASSERT_FALSE(walk.empty());
    // The values must alternate: true, false, true passes, while true, true means that an
    // unchanged gait was sent again.
    for (std::size_t i = 1; i < walk.size(); ++i) EXPECT_NE(walk[i], walk[i - 1]) << "one message per change";
}

TEST_F(CreatureRoom, ForgedAnimationsPosesAndCreaturesAreRefusedWithALogLine) {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(Enter());
    const Net::ViewId cannibal = GameSpawns(Content::kCannibalTemplate);
    ASSERT_NE(cannibal, 0);
    // The hunter neither owns the cannibal nor is the master, so the game has to refuse the call
    // and log it.
    hunter.client.Rpc(cannibal, "RpcRunAnim", Net::RpcTarget::All, {Value(true)});
    ASSERT_TRUE(Pump([&] { return log.Count(Engine::LogLevel::Warning, "\"RpcRunAnim\" from actor") == 1; }));

    // The server relays a scene view's stream from the master only: the game's own check is fed directly.
    auto* stream = Spawned(cannibal)->GetComponent<CreaturePoseStream>();
    // Builds a well-formed update for one creature, in the order the batch reads it: count, view,
    // position, a float, state. A case can then be wrong in its sender or its position alone.
    const auto entry = [&](Engine::Vector3 at) {
        return Net::Values{Value(std::int32_t{1}), Value(static_cast<std::int32_t>(cannibal)), Value(at), Value(0.0f),
                           Value(std::int32_t{0})};
    };
    const float nan = std::nanf("");
    // Each case breaks one rule. The first has good data from the wrong sender, the second comes
    // from the master with a position that is not a number, and the third announces two creatures
    // but carries a single value after the count.
    const struct {
        Net::Values update;
        Net::ActorNumber sender;
        const char* why;
    } forged[] = {
        {entry({5, 0, 5}), hunter.client.LocalActor(), "only the room's master"},
        {entry({nan, 0, 5}), game().LocalActor(), "poses were not finite"},
        {Net::Values{Value(std::int32_t{2}), Value(std::int32_t{1})}, game().LocalActor(), "expected a count"},
    };
    for (const auto& f : forged) {
        Net::StreamReader reader(f.update);
        CreaturePoseBatch::Instance()->Read(reader, {f.sender, CreaturePoseBatch::kSceneViewId});
        // Each reason has its own text and must appear exactly once, so a case refused for another
        // case's reason fails.
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, f.why), 1) << f.why;
    }
    EXPECT_NE(stream->TargetPosition(), (Engine::Vector3{5, 0, 5}));
    // The same rule one level down: the creature's own stream also turns away a sender that is not
    // its owner, and says so by returning false.
    EXPECT_FALSE(stream->Apply({{5, 0, 5}, 0.0f, 0}, {hunter.client.LocalActor(), cannibal}));
    // From its owner a pose moves the copy and plays the voice it names.
    ASSERT_TRUE(stream->Apply({{2, 0, 2}, 0.0f, 1 << 8}, {game().LocalActor(), cannibal}));
    PumpFrames(1);
    EXPECT_EQ(stream->TargetPosition(), (Engine::Vector3{2, 0, 2}));
    bool voiced = false;
    for (const Engine::AudioPlayRecord& r : audio.playLog()) voiced = voiced || r.clip == stream->voices[0]->name();

    EXPECT_TRUE(voiced);

    const auto info = hunter.client.Instantiate(Content::kCannibalTemplate, {0, 0, 0}, Engine::Quaternion::Identity());
    ASSERT_TRUE(info);
    // The spawn succeeds on the hunter's own side, so the wait is for the game's refusal. After
    // that the missing view means rejected, not late.
    ASSERT_TRUE(Pump([&] { return log.Count(Engine::LogLevel::Warning, "only the room's master spawns creatures"); }));
    EXPECT_EQ(network.Find(info->views.front()), nullptr) << "a creature from a peer is not made";
}

TEST_F(CreatureRoom, ACannibalsHitOnAPeersPlayerIsAskedOfItsOwnerForTwentyFive) {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(Enter());
    const auto player =
        hunter.client.Instantiate(Content::kPlayerTemplate, {0, 0, 1.5f}, Engine::Quaternion::Identity());
    ASSERT_TRUE(player);
    Listen(hunter, player->views.front(), "GiveDamageRPC");
    ASSERT_TRUE(Pump([&] { return network.Find(player->views.front()) != nullptr; }));
    const Net::ViewId cannibal = GameSpawns(Content::kCannibalTemplate);
    ASSERT_NE(cannibal, 0);
    PumpFrames(2);
    auto* settings = Spawned(cannibal)->GetComponent<AI::AISettings>();
    // The target is set by hand and the damage step of the attack is called directly, so the test
    // does not depend on the creature noticing, chasing and swinging.
    settings->Detection().LastChasedTarget = &network.Find(player->views.front())->gameObject();
    settings->OnAnimationDamage();
    ASSERT_TRUE(Pump([&] { return !hunter.ArgsOf("GiveDamageRPC").empty(); }));
    // The full 25 is asked for. Any reduction is left to the player's owner, as with the animals.
    EXPECT_EQ(hunter.ArgsOf("GiveDamageRPC"), (Net::Values{Value(-25.0f)}));
    EXPECT_TRUE(watcher.SendersOf("GiveDamageRPC").empty()) << "to the owner only";
}

// The master's budget at the server's default limits: poses in one update a
// send, gait changes once each.
TEST_F(CreatureRoom, AHundredCreaturesForThirtySecondsKeepTheMasterInTheRoom) {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(Enter());
    WatchPoses(watcher);
    for (int i = 0; i < 100; ++i) {
        // A grid of 10 by 10, 7 apart and centred on the origin. Number 37 is column 7, row 3: x =
        // 49 - 31.5 = 17.5 and z = 21 - 31.5 = -10.5. The outermost stand at 31.5, well inside the
        // floor's edge at 40.
        const float x = static_cast<float>(i % 10) * 7.0f - 31.5f, z = static_cast<float>(i / 10) * 7.0f - 31.5f;
        ASSERT_TRUE(game().Instantiate(Content::kCannibalTemplate, {x, 0, z}, Engine::Quaternion::Identity()));
    }
    const auto start = std::chrono::steady_clock::now();
    // Frames of 1/20 s keep the run short; the limits are counted in real time either way.
    for (int frame = 0; frame < 30 * 20 && game().InRoom(); ++frame) Pump([] { return true; }, 5.0, 1.0 / 20.0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(game().InRoom()) << "the master was not cut off";
    EXPECT_TRUE(watcher.client.InRoom());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "cut off"), 0);
    ASSERT_FALSE(poses.empty());
    // The allowance follows the measured real time: a run of 6 s may bring 62 updates, ten a
    // second and two for the sends at either end.
    EXPECT_LE(updates, static_cast<int>(seconds * 10.0) + 2) << "one stream update a send for all creatures";
    // An average over the whole run: 60 updates must have carried more than 120 poses. One update
    // per creature would give an average of one and fail.
    EXPECT_GT(poses.size(), 2u * static_cast<std::size_t>(updates)) << "each update carries many creatures";
}

} // namespace
} // namespace Emberwild::IntegrationTest
