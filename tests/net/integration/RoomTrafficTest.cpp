// In-room traffic through the real server: RPC targets and senders, the
// late-joiner cache, destruction, master switch, streams, level loads and
// the paused queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "ServerProcess.h"
#include "TestClient.h"

namespace NetTest {
namespace {

using Net::RpcTarget;
using Net::Value;

// Checks what members of a room receive from one another through a running server, and in what
// order. The fixture connects three clients but puts none of them in a room, so each test decides
// who enters and who joins late. The one that enters first, a in these tests, becomes master.
// TestClient records deliveries in rpcs, spawned, levels and log while it is pumped, and the tests
// compare those records. Where something must not arrive, they pump a little longer before
// checking.
class RoomTraffic : public ::testing::Test {
protected:
    ServerProcess server;
    // Declared after server and therefore destroyed before it, since members are destroyed in
    // reverse order. The vector below holds plain pointers to these clients and does not own them.
    std::unique_ptr<TestClient> a, b, c;
    std::vector<TestClient*> all;

    void SetUp() override {
        ASSERT_TRUE(server.Running()) << "emberwild-server did not start";
        a = std::make_unique<TestClient>(server.Port(), "a");
        b = std::make_unique<TestClient>(server.Port(), "b");
        c = std::make_unique<TestClient>(server.Port(), "c");
        all = {a.get(), b.get(), c.get()};
        ASSERT_TRUE(ConnectAll(all));
    }
    // Counts deliveries and not calls: one call to All in a room of three adds three.
    std::size_t Total(const std::string& method) {
        std::size_t n = 0;
        for (auto* t : all) n += t->SendersOf(method).size();
        return n;
    }
};

// Checks both sides of every target: the intended receivers get the call once, with the caller's
// actor number, and the others get nothing.
TEST_F(RoomTraffic, RpcTargetsReachExactlyTheRightClientsWithTheRealSender) {
    ASSERT_TRUE(EnterRoom(all, "rpc"));
    const auto A = a->client.LocalActor(), B = b->client.LocalActor(), C = c->client.LocalActor();
    struct Case {
        const char* what;
        TestClient* from;
        RpcTarget target;
        Net::ActorNumber player; // for RpcTarget::Player
        std::vector<TestClient*> receivers;
    };
    // The table includes a master calling MasterClient and c addressing itself, where the caller
    // is also the only receiver.
    const std::vector<Case> cases = {
        {"all from a", a.get(), RpcTarget::All, 0, {a.get(), b.get(), c.get()}},
        {"others from a", a.get(), RpcTarget::Others, 0, {b.get(), c.get()}},
        {"others buffered from b", b.get(), RpcTarget::OthersBuffered, 0, {a.get(), c.get()}},
        {"master from b", b.get(), RpcTarget::MasterClient, 0, {a.get()}},
        {"master from the master", a.get(), RpcTarget::MasterClient, 0, {a.get()}},
        {"one player, b to c", b.get(), RpcTarget::Player, C, {c.get()}},
        {"one player, c to itself", c.get(), RpcTarget::Player, C, {c.get()}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Starts each case from empty records, since Total would otherwise count the calls of
        // earlier cases.
        for (auto* t : all) t->rpcs.clear();
        if (k.target == RpcTarget::Player)
            k.from->client.RpcToPlayer(kSceneView, "Hit", k.player, {Value(5)});
        else
            k.from->client.Rpc(kSceneView, "Hit", k.target, {Value(5)});
        // The total can be right while the wrong client got the call, so each client is checked on
        // its own below.
        ASSERT_TRUE(PumpUntil(all, [&] { return Total("Hit") == k.receivers.size(); }));
        PumpFor(all, 0.1); // a stray extra delivery would show up here
        for (auto* t : all) {
            const bool expected = std::find(k.receivers.begin(), k.receivers.end(), t) != k.receivers.end();
            const auto senders = t->SendersOf("Hit");
            ASSERT_EQ(senders.size(), expected ? 1u : 0u) << t->client.Nickname();
            if (expected) {
                EXPECT_EQ(senders[0], k.from->client.LocalActor());
                EXPECT_EQ(t->ArgsOf("Hit"), Net::Values{Value(5)});
            }
        }
    }
    (void)A;
    (void)B;
}

// c is connected from the start but stays out of the room until b has left, so whatever it sees
// comes from the server's cache.
TEST_F(RoomTraffic, LateJoinerGetsBufferedCallsAndObjectsInOrderAndNoneOfALeaversObjects) {
    ASSERT_TRUE(EnterRoom({a.get(), b.get()}, "cache"));
    const auto first =
        a->client.Instantiate("Pickups/Stone", {1, 2, 3}, Engine::Quaternion::Identity(), 0, {Value(42), Value(3)});
    ASSERT_TRUE(first);
    const auto mine = first->views.front();
    // Goes to the others only, so it does not count in a's own rpcs. The first call a records is
    // b's, with value 2.
    a->client.Rpc(mine, "Note", RpcTarget::OthersBuffered, {Value(1)});
    const auto leaverObject = b->client.Instantiate("Animals/Deer", {}, Engine::Quaternion::Identity());
    ASSERT_TRUE(leaverObject);
    b->client.Rpc(kSceneView, "Note", RpcTarget::AllBuffered, {Value(2)});
    // Two senders: the server caches in the order calls reach it.
    ASSERT_TRUE(PumpUntil(all, [&] { return a->rpcs.size() == 1; }));
    a->client.Rpc(kSceneView, "Note", RpcTarget::AllBuffered, {Value(3)});
    a->client.Rpc(kSceneView, "Note", RpcTarget::Others, {Value(4)}); // not buffered
    const auto second = a->client.Instantiate("Placement/Wall", {}, Engine::Quaternion::Identity());
    ASSERT_TRUE(second);
    // Everything reached the server before the leave does.
    ASSERT_TRUE(PumpUntil(all, [&] { return a->rpcs.size() == 2 && b->rpcs.size() == 4; }));
    // At this point a has recorded calls 2 and 3, and b has 1, 2, 3 and 4.
    b->client.LeaveRoom();
    ASSERT_TRUE(PumpUntil(all, [&] { return a->client.Players().size() == 1; }));
    EXPECT_NE(std::find(a->log.begin(), a->log.end(), "destroy:" + std::to_string(leaverObject->views.front())),
              a->log.end())
        << "the leaver's object is removed for those who stay";

    c->client.JoinRoom("cache");
    // Two objects, Stone and Wall, and the buffered calls 1, 2 and 3. Deer left with b, and call 4
    // was not buffered.
    ASSERT_TRUE(PumpUntil(all, [&] { return c->spawned.size() == 2 && c->rpcs.size() == 3; }));
    PumpFor(all, 0.1);
    // The leaver's call on the scene view changed the shared world and stays.
    const std::vector<std::string> expected = {"joined",     "inst:Pickups/Stone", "rpc:Note:1",
                                               "rpc:Note:2", "rpc:Note:3",         "inst:Placement/Wall"};
    // Comparing the whole log checks the order across objects and calls: the call on Stone must
    // come after Stone exists, and Wall after call 3.
    EXPECT_EQ(c->log, expected);
    EXPECT_EQ(c->spawned[0].owner, a->client.LocalActor());
    EXPECT_EQ(c->spawned[0].data, (Net::Values{Value(42), Value(3)}));
    EXPECT_EQ(c->spawned[0].position, (Engine::Vector3{1, 2, 3}));
    // The replayed call still carries its original sender.
    EXPECT_EQ(c->rpcs[0].sender, a->client.LocalActor());
}

// b owns the object, a is master and c is neither, which covers the three positions a client can
// have towards Destroy.
TEST_F(RoomTraffic, NetworkDestroyReachesEveryoneAndLeavesTheCache) {
    ASSERT_TRUE(EnterRoom({a.get(), b.get()}, "destroy"));
    const auto object = b->client.Instantiate("Pickups/Apple", {}, Engine::Quaternion::Identity());
    ASSERT_TRUE(object);
    const auto id = object->views.front();
    // Buffered on the object's own view, so it has to leave the cache together with the object.
    b->client.Rpc(id, "Note", RpcTarget::OthersBuffered, {Value(9)});
    ASSERT_TRUE(PumpUntil(all, [&] { return a->client.View(id) && a->rpcs.size() == 1; }));
    EXPECT_FALSE(a->client.View(id)->IsMine());
    EXPECT_EQ(a->client.View(id)->Owner(), b->client.LocalActor());

    // The master may remove anyone's object (a picked-up item), others may not.
    c->client.JoinRoom("destroy");
    ASSERT_TRUE(PumpUntil(all, [&] { return c->client.View(id) != nullptr; }));
    // Refused by c's own client, as the false return shows.
    EXPECT_FALSE(c->client.Destroy(id));
    ASSERT_TRUE(a->client.Destroy(id));
    const std::string gone = "destroy:" + std::to_string(id);
    ASSERT_TRUE(PumpUntil(
        all, [&] { return !b->log.empty() && b->log.back() == gone && !c->log.empty() && c->log.back() == gone; }));
    EXPECT_EQ(a->client.View(id), nullptr);
    EXPECT_EQ(b->client.View(id), nullptr);

    // A later joiner sees neither the object nor the call on it.
    c->client.LeaveRoom();
    ASSERT_TRUE(PumpUntil(all, [&] { return !c->client.InRoom() && a->client.Players().size() == 2; }));
    // The same client now plays the later joiner, so its records from the first visit must go.
    c->log.clear();
    c->rpcs.clear();
    c->client.JoinRoom("destroy");
    ASSERT_TRUE(PumpUntil(all, [&] { return c->client.InRoom(); }));
    PumpFor(all, 0.2);
    // The single entry shows that neither the object nor the call buffered on it was replayed.
    EXPECT_EQ(c->log, std::vector<std::string>{"joined"});
}

TEST_F(RoomTraffic, MastersDepartureGivesEveryOtherClientAMasterSwitch) {
    ASSERT_TRUE(EnterRoom(all, "master"));
    ASSERT_TRUE(a->client.IsMasterClient());
    a->client.LeaveRoom();
    // switchedTo stays 0 until a switch is reported, so this waits until both remaining clients
    // have been told.
    ASSERT_TRUE(PumpUntil(all, [&] { return b->switchedTo != 0 && c->switchedTo != 0 && a->left; }));
    EXPECT_EQ(b->switchedTo, b->client.LocalActor()) << "the longest-present player takes over";
    EXPECT_EQ(c->switchedTo, b->client.LocalActor());
    EXPECT_TRUE(b->client.IsMasterClient());
    EXPECT_FALSE(c->client.IsMasterClient());
    // The player list must agree with the notification, also on a client that did not become
    // master.
    EXPECT_TRUE(c->client.PlayerByActor(b->client.LocalActor())->isMaster);
}

// a writes to the stream and b reads it. The test checks order and rate but does not demand that
// every update arrives.
TEST_F(RoomTraffic, ObservedStreamArrivesInOrderAtItsSendRate) {
    ASSERT_TRUE(EnterRoom({a.get(), b.get()}, "stream"));
    constexpr double kRate = 20.0;
    a->client.SetSendRate(kRate);
    const auto object = a->client.Instantiate("Player", {}, Engine::Quaternion::Identity());
    ASSERT_TRUE(object);
    const auto id = object->views.front();
    int written = 0;
    // Counts up from 1 with each update sent. Reading must follow the same order and types, first
    // the integer and then the float.
    a->client.View(id)->SetObserver([&](Net::StreamWriter& w) { w.Write(++written).Write(12.5f); }, {});
    // b can attach its observer only once the view exists there. Updates sent before that are not
    // recorded, so the first number received need not be 1.
    ASSERT_TRUE(PumpUntil(all, [&] { return b->client.View(id) != nullptr; }));
    std::vector<int> received;
    b->client.View(id)->SetObserver({}, [&](Net::StreamReader& r, const Net::RpcInfo& info) {
        EXPECT_EQ(info.sender, a->client.LocalActor());
        const auto n = r.Read<std::int32_t>();
        const auto f = r.Read<float>();
        ASSERT_TRUE(n && f) << r.Error();
        received.push_back(*n);
    });
    const auto start = std::chrono::steady_clock::now();
    PumpFor(all, 1.0);
    // The rate is judged by the time that really passed, because the pump may run longer than the
    // second asked for.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_FALSE(received.empty());
    EXPECT_TRUE(std::is_sorted(received.begin(), received.end()));
    const double expected = kRate * seconds;
    // For exactly one second 20 updates are expected, and the two bounds accept 11 to 31. The
    // extra 2 keeps the upper bound from being tight at the edges of the interval.
    EXPECT_GT(received.size(), expected * 0.5);
    EXPECT_LT(received.size(), expected * 1.5 + 2);
}

TEST_F(RoomTraffic, LevelLoadFollowsTheMasterAndHoldsTheQueueForTheNewScene) {
    ASSERT_TRUE(EnterRoom({a.get()}, "levels"));
    ASSERT_TRUE(a->client.LoadLevel(1));
    // Checked without pumping: the master's own load is reported before LoadLevel returns.
    EXPECT_EQ(a->levels, std::vector<std::int32_t>{1});
    // The load paused the master's queue as well, so it is resumed as a game would do once its
    // scene is ready.
    a->client.SetMessageQueueRunning(true);
    a->client.Instantiate("Player", {}, Engine::Quaternion::Identity());

    b->client.JoinRoom("levels");
    ASSERT_TRUE(PumpUntil(all, [&] { return b->levels.size() == 1; }));
    EXPECT_EQ(b->levels[0], 1) << "a joiner loads the room's scene";
    // Being told to load a level pauses the joiner's queue, and it stays paused until the game
    // resumes it.
    EXPECT_FALSE(b->client.IsMessageQueueRunning());
    PumpFor(all, 0.2);
    EXPECT_TRUE(b->spawned.empty()) << "the room's objects wait for the new scene";
    // Stands for the new scene being ready; the object held back until now is delivered.
    b->client.SetMessageQueueRunning(true);
    ASSERT_TRUE(PumpUntil(all, [&] { return b->spawned.size() == 1; }));

    EXPECT_FALSE(b->client.LoadLevel(2)) << "only the master loads levels";
    ASSERT_TRUE(a->client.LoadLevel(2));
    ASSERT_TRUE(PumpUntil(all, [&] { return b->levels.size() == 2; }));
    EXPECT_EQ(b->levels[1], 2);
}

// Pausing delays delivery but must not lose or reorder anything.
TEST_F(RoomTraffic, PausedQueueHoldsMessagesUntilResumedThenDeliversThemInOrder) {
    ASSERT_TRUE(EnterRoom({a.get(), b.get()}, "pause"));
    b->client.SetMessageQueueRunning(false);
    for (int i = 0; i < 5; ++i) a->client.Rpc(kSceneView, "Note", RpcTarget::Others, {Value(i)});
    // Time enough for the five calls to reach b, so the empty record shows that they were held
    // back and not merely late.
    PumpFor(all, 0.3);
    EXPECT_TRUE(b->rpcs.empty());
    b->client.SetMessageQueueRunning(true);
    ASSERT_TRUE(PumpUntil(all, [&] { return b->rpcs.size() == 5; }));
    // Argument i at position i confirms that the held calls came out in the order they were sent.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b->rpcs[i].args, Net::Values{Value(i)});
}

} // namespace
} // namespace NetTest
