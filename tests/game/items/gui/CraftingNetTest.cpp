// Crafting is the local player's own business: with the game in a room of
// the real server, a second player in that room receives nothing while the
// first orders, cancels and completes crafts.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/multiplayer/NetworkService.h"
#include "tests/game/items/gui/CraftingFixture.h"
#include "tests/net/integration/ServerProcess.h"
#include "tests/net/integration/TestClient.h"

namespace Emberwild::Testing {
namespace {

class CraftingNetTest : public CraftingTest {
protected:
    // Steps the game and services the other player until `done` holds or `seconds` of real time passed.
    bool PumpUntil(NetTest::TestClient& other, const std::function<bool()>& done, double seconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Frame();
            other.client.DispatchFrame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

TEST_F(CraftingNetTest, OrderingCancellingAndCompletingSendNothingToTheRoom) {
    NetTest::ServerProcess server;
    ASSERT_TRUE(server.Running());
    Net::ClientSettings settings;
    settings.server = {"127.0.0.1", server.Port()};
    settings.applicationId = NetTest::kAppId;
    settings.connectTimeoutMs = 1000;
    Net::NetworkClient& game = loop.world().AddSystem<NetworkService>(settings).client();
    game.SetAuthValues(
        {Net::AuthType::Custom, "crafter", {{"username", "crafter"}, {"token", NetTest::TokenFor("crafter")}}});
    game.AddSceneView(NetTest::kSceneView);
    NetTest::TestClient other(server.Port(), "other");
    ASSERT_TRUE(NetTest::ConnectAll({&other}));
    ASSERT_TRUE(NetTest::EnterRoom({&other}, "crafting"));
    game.ConnectUsingSettings();
    ASSERT_TRUE(PumpUntil(other, [&] { return game.IsConnectedAndReady(); }));
    game.JoinRoom("crafting");
    ASSERT_TRUE(PumpUntil(other, [&] { return other.client.Players().size() == 2 && game.InRoom(); }));
    const std::vector<std::string> before = other.log;

    Engine::LogCapture log;
    Give("Wood", 20);
    Give("Stone", 10);
    ASSERT_TRUE(Order("Plank", 2));
    ASSERT_TRUE(Order("Flash", 3));
    ASSERT_TRUE(Order("Twine", 1));
    Queue().Elements().back()->CancelCrafting();
    crafting.Gui->Show();
    Seconds(10.5);
    ASSERT_EQ(Count("Plank"), 2);
    ASSERT_EQ(Count("Flash"), 3);
    PumpUntil(
        other, [] { return false; }, 0.5); // whatever was sent has arrived
    EXPECT_EQ(other.log, before);
    EXPECT_TRUE(other.rpcs.empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "RPC"), 0);
}

} // namespace
} // namespace Emberwild::Testing
