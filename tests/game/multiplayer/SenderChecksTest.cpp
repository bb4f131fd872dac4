// A game in a room of the real server with two raw clients that send what
// a modified game could: every call below must be dropped with a warning,
// and the owner's honest state must still arrive.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "content/player/PlayerTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/core/PlayerEventHandler.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/multiplayer/gui/ChatManager.h"
#include "game/multiplayer/gui/PlayersList.h"
#include "tests/net/integration/ServerProcess.h"
#include "tests/net/integration/TestClient.h"

using namespace Engine;

namespace Emberwild::MultiplayerTest {
namespace {

Net::ClientSettings GameSettings(std::uint16_t port) {
    Net::ClientSettings s;
    s.server = {"127.0.0.1", port};
    s.applicationId = NetTest::kAppId;
    return s;
}

// Builds a list of count flags with at most one set: Flags(3, 0) gives true, false, false. An
// index at or past count leaves all of them false.
Net::Value Flags(std::size_t count, std::size_t worn) {
    Net::ValueArray flags(count, Net::Value(false));
    if (worn < count) flags[worn] = Net::Value(true);
    return Net::Value(std::move(flags));
}

// Three clients share one room: the game's own service inside the loop, and two raw clients that
// can send any call with any values. The test thread drives all three, so nothing arrives unless
// Pump runs.
class SenderChecks : public ::testing::Test {
protected:
    SenderChecks() { Content::RegisterPlayerTemplate(); }

    // Advances the game and both raw clients by one round, then asks the condition, until it holds
    // or the real-time limit runs out. False means the limit was reached, so callers assert on the
    // result. The short sleep leaves the server process time to answer.
    bool Pump(const std::function<bool()>& done, double seconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            loop.Step();
            master.client.DispatchFrame();
            other.client.DispatchFrame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // The condition never holds, so this runs for the full time; the false result is expected and
    // ignored.
    void PumpFor(double seconds) {
        Pump([] { return false; }, seconds);
    }
    Net::NetworkClient& game() { return network.client(); }
    // Counts over everything logged since the fixture was built, by a part of the warning's text.
    int Dropped(const std::string& fragment) const { return log.Count(LogLevel::Warning, fragment); }
    // Returns the first character the game does not own, or null before one has arrived. It is
    // unambiguous here because the test spawns a single character, the master's.
    PlayerManager* RemoteCopy() const {
        for (PlayerManager* m : GameObject::FindObjectsOfType<PlayerManager>())
            if (!m->IsMine()) return m;
        return nullptr;
    }

    // Declared first because the members below need its port; members are destroyed in reverse
    // order, so the server also outlasts its clients.
    NetTest::ServerProcess server;
    LogCapture log;
    HeadlessLoop loop;
    NetworkService& network = loop.world().AddSystem<NetworkService>(GameSettings(server.Port()));
    PhysicsSystem& physics = loop.world().AddSystem<PhysicsSystem>();
    NetTest::TestClient master{server.Port(), "master"};
    NetTest::TestClient other{server.Port(), "other"};
};

TEST_F(SenderChecks, CallsFromTheWrongSenderOrWithBadValuesAreDroppedWithAWarning) {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(NetTest::ConnectAll({&master, &other}));
    // This client has to be in the room before the others join, since the checks below rely on it
    // being the master and on the second client not being so.
    master.client.JoinOrCreateRoom("checks", {});
    ASSERT_TRUE(Pump([&] { return master.client.InRoom(); }));
    game().SetNickname("game");
    game().SetAuthValues({Net::AuthType::Custom, "game", {{"username", "game"}, {"token", NetTest::TokenFor("game")}}});
    game().ConnectUsingSettings();
    ASSERT_TRUE(Pump([&] { return game().IsConnected(); }));
    game().JoinRoom("checks");
    ASSERT_TRUE(Pump([&] { return game().InRoom(); }));
    // The map's two scene views, as the scene makes them.
    GameObject* panels = GameObject::Create("RoomPanels");
    panels->AddComponent<ChatManager>();
    panels->AddComponent<PlayersList>();
    other.client.JoinRoom("checks");
    ASSERT_TRUE(Pump([&] { return other.client.InRoom() && game().Players().size() == 3; }));
    // The raw clients build no scene, so the ids of the scene views are registered by hand before
    // calls are sent through them.
    master.client.AddSceneView(ChatManager::kViewId);
    other.client.AddSceneView(ChatManager::kViewId);
    other.client.AddSceneView(PlayersList::kViewId);
    const auto body = master.client.Instantiate(Content::kPlayerTemplate, {}, Quaternion::Identity());
    ASSERT_TRUE(body);
    // Both sides must know the character first: the game needs a copy for the calls to land on,
    // and the second client sends on this view too.
    ASSERT_TRUE(Pump([&] { return RemoteCopy() != nullptr && !other.spawned.empty(); }));
    const Net::ViewId view = body->views.front();
    // The length a valid equipment list must have; the calls below use it so that only the
    // intended value is wrong.
    const std::size_t pieces = RemoteCopy()->equipmentID.size();
    ASSERT_EQ(pieces, 12u);

    // A kick aimed at the game by a member without that right; if it were obeyed, the game would
    // leave the room.
    other.client.RpcToPlayer(PlayersList::kViewId, "KickRPC", game().LocalActor());
    // An announcement in the server's style, sent by an ordinary member.
    other.client.Rpc(ChatManager::kViewId, "DisplayMessageRPC", Net::RpcTarget::All,
                     {Net::Value("[Server]: <color=#FF4040>game</color> was kicked")});
    // A chat line that carries the master's name but comes from the second client.
    other.client.Rpc(ChatManager::kViewId, "DisplayMessageRPC", Net::RpcTarget::All,
                     {Net::Value("<color=#57D957>master:</color> I am the master")});
    // The values are all valid; only the sender is wrong, since the character belongs to the
    // master.
    other.client.Rpc(view, "InfoAcceptRPC", Net::RpcTarget::Others,
                     {Net::Value(5.0f), Flags(pieces, 0), Net::Value(std::int32_t{-1}), Net::Value(false)});
    // From here on the sender is the right one and the values are bad. NaN compares false with
    // everything, so a test for below 0 or above 100 alone would let it through.
    master.client.Rpc(view, "InfoAcceptRPC", Net::RpcTarget::Others,
                      {Net::Value(std::nanf("")), Flags(pieces, 0), Net::Value(std::int32_t{-1}), Net::Value(false)});
    // Health is within range, but the list has 3 flags where 12 are needed.
    master.client.Rpc(view, "InfoAcceptRPC", Net::RpcTarget::Others,
                      {Net::Value(50.0f), Flags(3, 0), Net::Value(std::int32_t{-1}), Net::Value(false)});
    master.client.Rpc(view, "EquipArmorRPC", Net::RpcTarget::Others, {Net::Value(std::int32_t{99}), Net::Value(true)});
    // Two senders' calls arrive in no fixed order between them: wait for all seven drops.
    ASSERT_TRUE(Pump([&] { return Dropped("dropped") >= 7; }));
    // Gives surplus warnings time to arrive, so the exact counts below would notice a call that
    // was reported twice.
    PumpFor(0.1);

    EXPECT_EQ(Dropped("[PlayersList] - KickRPC from actor " + std::to_string(other.client.LocalActor())), 1);
    EXPECT_TRUE(game().InRoom()) << "a kick from a member who is not master";
    EXPECT_EQ(Dropped("a kick announced by a player who is not the master"), 1);
    EXPECT_EQ(Dropped("not a line under the sender's own name"), 1);
    EXPECT_EQ(Dropped("InfoAcceptRPC from actor " + std::to_string(other.client.LocalActor())), 1);
    // The NaN health and the short list are refused by the same check and share its message, hence
    // two.
    EXPECT_EQ(Dropped("InfoAcceptRPC dropped: health outside 0..100 or"), 2);
    EXPECT_EQ(Dropped("EquipArmorRPC dropped: expected (index below 12"), 1);
    for (const std::string& line : ChatManager::History()) EXPECT_EQ(line.find("kicked"), std::string::npos) << line;
    PlayerManager* copy = RemoteCopy();
    // Each refused InfoAcceptRPC set slot 0 as worn and carried a health other than 100, so
    // accepting any one of them would show in these two values.
    EXPECT_FLOAT_EQ(copy->playerEventHandler->Health.Get(), 100.0f);
    EXPECT_FALSE(copy->equipmentID[0]);

    // The owner's honest state arrives.
    master.client.Rpc(view, "InfoAcceptRPC", Net::RpcTarget::Others,
                      {Net::Value(40.0f), Flags(pieces, 0), Net::Value(std::int32_t{-1}), Net::Value(true)});
    // Slot 0 was still empty a moment ago, so its change marks the arrival; the health came in the
    // same call and can be read at once.
    ASSERT_TRUE(Pump([&] { return copy->equipmentID[0]; }));
    EXPECT_FLOAT_EQ(copy->playerEventHandler->Health.Get(), 40.0f);
}

} // namespace
} // namespace Emberwild::MultiplayerTest
