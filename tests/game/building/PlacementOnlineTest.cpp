// Placement through the real room server: the game's world is the master
// ("alice"); raw clients play the others, including a forger.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>

#include "content/building/BuildingTemplates.h"
#include "content/items/ShippedItemDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Templates.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/building/BuildingHelpers.h"
#include "game/building/Door.h"
#include "game/building/PlacedPiece.h"
#include "game/core/PlayerEventHandler.h"
#include "game/multiplayer/NetworkService.h"
#include "tests/net/integration/ServerProcess.h"
#include "tests/net/integration/TestClient.h"

using namespace Engine;

namespace Emberwild::BuildingTest {
namespace {

constexpr const char* kCharacter = "Test Character"; // a hub the master finds a sender's character by

Net::ClientSettings MasterSettings(std::uint16_t port) {
    Net::ClientSettings s;
    s.server = {"127.0.0.1", port};
    s.applicationId = NetTest::kAppId;
    s.connectTimeoutMs = 1000;
    return s;
}

// Declaration order matters here. The server starts first because the network system needs its
// port, and the loop comes before the systems added to its world. Destruction runs in reverse, so
// the raw clients go first and the server last.
class PlacementOnline : public ::testing::Test {
protected:
    NetTest::ServerProcess server;
    LogCapture log;
    HeadlessLoop loop;
    NetworkService& network = loop.world().AddSystem<NetworkService>(MasterSettings(server.Port()));
    PhysicsSystem& physics = loop.world().AddSystem<PhysicsSystem>();
    Building::BuildingHelpers* helpers = nullptr;
    std::unique_ptr<NetTest::TestClient> bob, carol;

    // Builds the scene in the order the tests depend on. The templates are registered before
    // anything is instantiated by path, and alice creates the room before bob joins, which makes
    // her the master. The helpers exist before a request can arrive. Setup ends only when bob's
    // character stands in alice's world, because requests are measured from the sender's
    // character.
    void SetUp() override {
        ASSERT_TRUE(server.Running());
        // A static local, so the database loads once per process, while the templates are
        // registered again for every test.
        static const auto database = Content::LoadShippedItemDatabase();
        Content::RegisterBuildingTemplates(*database);
        GameObject* character = GameObject::CreateTemplate(kCharacter);
        character->AddComponent<PlayerEventHandler>();
        Templates::Register(kCharacter, *character);
        Net::NetworkClient& alice = network.client();
        alice.SetAuthValues(
            {Net::AuthType::Custom, "alice", {{"username", "alice"}, {"token", NetTest::TokenFor("alice")}}});
        alice.ConnectUsingSettings();
        ASSERT_TRUE(Pump([&] { return alice.IsConnectedAndReady(); }));
        Net::RoomOptions options;
        options.maxPlayers = 4;
        options.publishUserId = true;
        alice.CreateRoom("Workshop", options);
        ASSERT_TRUE(Pump([&] { return alice.InRoom(); }));
        GameObject* holder = GameObject::Create("Buildings");
        helpers = GameObject::Create("Building")->AddComponent<Building::BuildingHelpers>();
        helpers->buildingsParent = &holder->transform();
        loop.Step(1);
        bob = Join("bob");
        ASSERT_TRUE(bob);
        // A raw client has no scene objects, so the view that carries the placement requests is
        // added by hand.
        bob->client.AddSceneView(Building::BuildingHelpers::kSceneViewId);
        // The x of 10 is the origin for the distances in these tests: a request at 12 is 2 units
        // away, one at 80 is 70.
        bob->client.Instantiate(kCharacter, {10, 0, 0}, Quaternion::Identity());
        ASSERT_TRUE(Pump([&] { return Characters() == 1; }));
    }

    // Connects, then enters the room. It returns null when either wait times out, so callers must
    // check the result. The new client is handed to Pump because it is not yet a member and would
    // otherwise get no frames.
    std::unique_ptr<NetTest::TestClient> Join(const char* name) {
        auto client = std::make_unique<NetTest::TestClient>(server.Port(), name);
        client->client.ConnectUsingSettings();
        if (!Pump([&] { return client->connected; }, 5.0, client.get())) return nullptr;
        client->client.JoinRoom("Workshop");
        if (!Pump([&] { return client->client.InRoom(); }, 5.0, client.get())) return nullptr;
        return client;
    }
    // Frames of the master's world and of every raw client (and `joining`, not yet kept).
    bool Pump(const std::function<bool()>& done, double seconds = 5.0, NetTest::TestClient* joining = nullptr) {
        // The limit is in real time, while each pass advances the game by 1/60 s and sleeps for
        // about 1 ms, so game time can run faster than the clock. A condition that is never true
        // simply lets the given time pass.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            loop.Step(1, 1.0 / 60.0);
            for (NetTest::TestClient* c : {bob.get(), carol.get(), joining})
                if (c) c->client.DispatchFrame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One last look, which also covers a limit so short that the loop body never runs.
        return done();
    }
    int Characters() const { return static_cast<int>(GameObject::FindObjectsOfType<PlayerEventHandler>().size()); }
    std::vector<Building::PlacedPiece*> Pieces() const {
        return GameObject::FindObjectsOfType<Building::PlacedPiece>();
    }
    // Counts what the server delivered to this client, as opposed to Pieces(), which looks into
    // the master's world.
    std::size_t Spawned(const NetTest::TestClient& c, const std::string& path) const {
        return static_cast<std::size_t>(std::count_if(c.spawned.begin(), c.spawned.end(),
                                                      [&](const Net::InstantiationInfo& i) { return i.path == path; }));
    }
    // Goes through the server to the master only, so nothing has happened yet on return; pump
    // before checking.
    void Request(const Net::Values& args) {
        bob->client.Rpc(Building::BuildingHelpers::kSceneViewId, "PlacePieceRPC", Net::RpcTarget::MasterClient, args);
    }
    // The server hands out actor numbers, so the expected line is built from bob's actual one.
    bool Refused(const std::string& reason) const {
        const std::string actor = std::to_string(bob->client.LocalActor());
        return log.Contains(LogLevel::Warning,
                            "[BuildingHelpers] - PlacePieceRPC from actor " + actor + " refused: " + reason);
    }
};

TEST_F(PlacementOnline, ARequestedFoundationAppearsOnceEverywhereWithTheRequestersId) {
    Request({"Placement/Wooden Foundation", Vector3{12, 0, 0}, Quaternion::Identity()});
    ASSERT_TRUE(Pump([&] { return Spawned(*bob, "Placement/Wooden Foundation") == 1; }));
    // A duplicate could still be on its way after the first arrival. These 0.2 seconds give it
    // time to show up.
    Pump([] { return false; }, 0.2);
    ASSERT_EQ(Pieces().size(), 1u);
    EXPECT_EQ(Pieces()[0]->OwnerId(), "bob");
    EXPECT_EQ(Spawned(*bob, "Placement/Wooden Foundation"), 1u);
    const auto& info = bob->spawned.back();
    // The instantiation data is a single string, the requester's id, which is how each client
    // learns the owner.
    ASSERT_EQ(info.data.size(), 1u);
    EXPECT_EQ(*info.data[0].Get<std::string>(), "bob");
}

TEST_F(PlacementOnline, ForgedRequestsAndAClientsOwnPiecesAreRefusedWithALogLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Request({"Player", Vector3{10, 0, 0}, Quaternion::Identity()});
    Request({"Placement/Wooden Wall", Vector3{nan, 0, 0}, Quaternion::Identity()});
    Request({"Placement/Wooden Wall", Vector3{80, 0, 0}, Quaternion::Identity()});
    for (int i = 0; i < 50; ++i)
        Request({"Placement/Wooden Pillar", Vector3{10, 0, static_cast<float>(i) * 0.1f}, Quaternion::Identity()});
    // Bob skips the request and instantiates the wall himself; the master has to reject the piece
    // itself, not a call.
    bob->client.Instantiate("Placement/Wooden Wall", {10, 0, 2}, Quaternion::Identity());
    ASSERT_TRUE(Pump([&] { return Refused("more than 5 requests in a second"); }));
    // The flood's refusal may be logged before the wall sent after it arrives, so the wait goes on
    // a little.
    Pump([] { return false; }, 0.3);
    EXPECT_TRUE(Refused("'Player' is not a building piece"));
    EXPECT_TRUE(Refused("the position is not finite"));
    EXPECT_TRUE(Refused("the position is 70 units from the sender"));
    EXPECT_LE(Pieces().size(), 5u) << "a flood gets a few pieces a second";
    // The lower bound shows that the limit trims the flood instead of blocking the sender
    // altogether.
    EXPECT_GE(Pieces().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[BuildingHelpers] - Placement/Wooden Wall from actor " +
                                                    std::to_string(bob->client.LocalActor()) +
                                                    " refused: only the master places pieces"));
}

TEST_F(PlacementOnline, AnOpenDoorIsOpenForThoseInTheRoomAndForALateJoiner) {
    Building::BuildingPiece* piece = helpers->PlacePiece(*Building::PlacementRequests::PieceAt("Placement/Wooden Door"),
                                                         {3, 0, 3}, Quaternion::Identity(), std::nullopt);
    ASSERT_NE(piece, nullptr);
    Building::Door* door = piece->GetComponentInChildren<Building::Door>();
    ASSERT_TRUE(Pump([&] { return Spawned(*bob, "Placement/Wooden Door") == 1; }));
    // The raw client has no door component, so the test takes the view id from the spawn message
    // and listens on that view itself.
    const Net::ViewId view = bob->spawned.back().views.front();
    std::vector<bool> bobSaw, carolSaw;
    bob->client.View(view)->RegisterRpc(
        "InteractRPC", [&](const Net::Values& a, const Net::RpcInfo&) { bobSaw.push_back(*a[0].Get<bool>()); });
    PlayerEventHandler* hub = GameObject::FindObjectOfType<PlayerEventHandler>();
    door->OnInteract(*hub);
    ASSERT_TRUE(Pump([&] { return !bobSaw.empty(); }));
    EXPECT_FALSE(bobSaw[0]) << "the negation of the new state: the receiver toggles into \"open\"";

    // Carol joins after the door has opened, so the earlier RPC never reached her and she has to
    // ask for the state.
    carol = Join("carol");
    ASSERT_TRUE(carol);
    ASSERT_TRUE(Pump([&] { return carol->client.View(view) != nullptr; }));
    // Registered before the question is sent, so the answer cannot arrive without a handler.
    carol->client.View(view)->RegisterRpc(
        "InteractRPC", [&](const Net::Values& a, const Net::RpcInfo&) { carolSaw.push_back(*a[0].Get<bool>()); });
    carol->client.RpcToPlayer(view, "AskStateRPC", network.client().LocalActor());
    ASSERT_TRUE(Pump([&] { return !carolSaw.empty(); }));
    EXPECT_FALSE(carolSaw[0]) << "the owner answers the late joiner alone with its state to toggle from";
    // Answering must not toggle the owner's own door.
    EXPECT_TRUE(door->Open());
}

} // namespace
} // namespace Emberwild::BuildingTest
