// The state file's log is the whole run's log: lines of every channel, the
// multiplayer client's warnings among them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "apps/emberwild/GameSetup.h"
#include "apps/emberwild/InputScript.h"
#include "apps/emberwild/ScriptPlayer.h"
#include "apps/emberwild/StateReport.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "game/multiplayer/NetworkService.h"

namespace {

using nlohmann::json;

bool HasLine(const json& state, const std::string& level, const std::string& channel, const std::string& text) {
    for (const json& line : state["log"])
        if (line["level"] == level && line["channel"] == channel && line["text"] == text) return true;
    return false;
}

TEST(StateReport, ANetWarningRaisedInAHeadlessRunReachesTheStateFileLog) {
    Engine::Log::SetEcho(false);
    Engine::LogCapture runLog; // as the game's main keeps it
    Engine::World world;
    Emberwild::Driver::SetUpGame(world, true);
    world.AddSystem<Emberwild::Driver::ScriptPlayer>(Emberwild::Driver::ParseScript("0.5 ui PlayAlone\n"));
    world.LoadSceneNow(0);
    Engine::HeadlessLoop loop(world);
    loop.StepSeconds(3.0);
    Net::NetworkClient* client = Emberwild::NetworkService::Client();
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(client->InRoom()) << "the offline room is up";
    client->JoinLobby("EmberwildLobby"); // the client warns: an offline room has no server

    const json state = json::parse(Emberwild::Driver::BuildStateJson(runLog.entries()));
    EXPECT_TRUE(HasLine(state, "Warning", "net", "join lobby ignored: not connected to a server")) << state["log"];
    EXPECT_TRUE(HasLine(state, "Info", "engine", "SpawnPlayer: Player")) << state["log"];
    Engine::Log::SetEcho(true);
}

} // namespace
