/*
 * Drives a game loop, a server process and two raw clients from one thread, with Pump as the
 * motor. Enter and GameSpawns start a network action and then call Pump until its result is
 * visible, because connecting, joining and spawning advance while frames are stepped. Once a view
 * has reached a peer, Listen makes that peer append incoming calls to its rpcs, which tests and
 * Healths read back. A test therefore enters the room, spawns, listens, acts and pumps, in that
 * order.
 */
#pragma once
// The game in this process as one client of a real room server, raw test
// clients as the other players, stepped frame by frame.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ServerProcess.h"
#include "TestClient.h"
#include "content/creatures/CreatureTemplates.h"
#include "content/player/PlayerTemplate.h"
#include "content/surfaces/ShippedSurfaces.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/core/GameController.h"
#include "game/multiplayer/NetworkService.h"
#include "game/vitals/EntityDeathHandler.h"

namespace Emberwild::IntegrationTest {

using Net::Value;
using NetTest::TestClient;

inline Net::ClientSettings GameSettings(std::uint16_t port) {
    Net::ClientSettings s;
    s.server = {"127.0.0.1", port};
    s.applicationId = NetTest::kAppId;
    // One second is well inside the five that Pump waits by default, so an attempt to connect can
    // time out before the wait does.
    s.connectTimeoutMs = 1000;
    return s;
}

class GameRoom : public ::testing::Test {
protected:
    // The members are built before this body runs, so the network client exists here. Nickname and
    // credentials are set before Enter connects, and templates are registered before anything is
    // spawned.
    explicit GameRoom(const std::string& config = "") : server(config) {
        Content::RegisterCreatureTemplates();
        Content::RegisterPlayerTemplate();
        GameController::SurfaceDatabase = Content::ShippedSurfaceDatabase();
        game().SetNickname("game");
        game().SetAuthValues(
            {Net::AuthType::Custom, "game", {{"username", "game"}, {"token", NetTest::TokenFor("game")}}});
    }
    ~GameRoom() override { GameController::SurfaceDatabase = nullptr; }

    Net::NetworkClient& game() { return network.client(); }

    // Steps the game one frame (of 1/60 s) and dispatches the peers, until done.
    bool Pump(const std::function<bool()>& done, double seconds = 5.0, double frame = 1.0 / 60.0) {
        // The limit is real time while the frame length is simulated time, and the two are
        // independent: five seconds may cover far more or fewer than 300 frames.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            loop.Step(1, frame);
            // The raw clients are not part of the game's loop, so their incoming messages are
            // dispatched here, after the game's step and before the condition is tested.
            for (TestClient* peer : peers) peer->client.DispatchFrame();
            if (done()) return true;
            // The pause leaves the server process and the sockets some time between frames instead
            // of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void PumpFrames(int frames) {
        // A condition that is true at once makes Pump step one frame and return before its pause,
        // so 60 frames simulate one second without waiting for it.
        for (int i = 0; i < frames; ++i) Pump([] { return true; });
    }

    // The game hosts the room (or, with `peerHosts`, the first peer does); the others join it.
    bool Enter(bool peerHosts = false) {
        game().ConnectUsingSettings();
        for (TestClient* peer : peers) peer->client.ConnectUsingSettings();
        if (!Pump([&] {
                bool all = game().IsConnectedAndReady();
                for (TestClient* peer : peers) all = all && peer->connected;
                return all;
            }))
            return false;
        // Whoever asks for the room first creates it and the rest join by the same name, so the
        // order of the joins below decides who hosts.
        const auto gameJoins = [&] {
            game().JoinOrCreateRoom("combat", {});
            return Pump([&] { return game().InRoom(); });
        };
        if (!peerHosts && !gameJoins()) return false;
        for (TestClient* peer : peers) {
            peer->client.JoinOrCreateRoom("combat", {});
            // Each peer is in the room before the next one asks, which keeps the order of arrival
            // fixed.
            if (!Pump([&] { return peer->client.InRoom(); })) return false;
        }
        if (peerHosts && !gameJoins()) return false;
        // Being in the room does not yet mean seeing the others: the game has to count both peers
        // and itself, 2 + 1 = 3.
        return Pump([&] { return game().Players().size() == peers.size() + 1; });
    }

    // Records one call on a peer's copy of a view.
    void Listen(TestClient& peer, Net::ViewId view, const std::string& method) {
        // The peer must already have the view, as the handler is registered on it directly. The
        // handler keeps a reference to the peer, which has to outlive it, but its own copy of the
        // method name, since the argument may be a temporary string.
        peer.client.View(view)->RegisterRpc(method, [&peer, method](const Net::Values& args, const Net::RpcInfo& info) {
            peer.rpcs.push_back({method, info.sender, info.view, args});
        });
    }
    static std::vector<float> Healths(const TestClient& peer) {
        std::vector<float> out;
        for (const NetTest::Received& r : peer.rpcs)
            if (r.method == "ChangeHealthRPC") out.push_back(*r.args.at(0).Get<float>());
        return out;
    }
    EntityEventHandler* Spawned(Net::ViewId view) {
        // Null means that the game has no such view yet or that its object lacks the component, so
        // this also serves as a condition to wait on.
        NetworkObject* object = network.Find(view);
        return object ? object->GetComponent<EntityEventHandler>() : nullptr;
    }
    Net::ViewId GameSpawns(const char* path) {
        const auto info = game().Instantiate(path, {0, 0, 0}, Engine::Quaternion::Identity());
        if (!info) return 0;
        // The wait lasts until each peer has its copy, so that Listen can follow directly.
        Pump([&] {
            for (TestClient* peer : peers)
                if (!peer->client.View(info->views.front())) return false;
            return true;
        });
        return info->views.front();
    }

    // The order of these members matters. The server comes first because the network service and
    // the peers ask for its port, and it is destroyed last. The log capture comes before the loop
    // and so also sees messages from its systems being created and destroyed.
    NetTest::ServerProcess server;
    Engine::LogCapture log;
    Engine::HeadlessLoop loop;
    NetworkService& network = loop.world().AddSystem<NetworkService>(GameSettings(server.Port()));
    Engine::PhysicsSystem& physics = loop.world().AddSystem<Engine::PhysicsSystem>();
    Engine::AudioSystem& audio = loop.world().AddSystem<Engine::AudioSystem>(
        Engine::AudioDeviceSettings{.output = Engine::AudioDeviceSettings::Output::None});
    TestClient hunter{server.Port(), "hunter"}, watcher{server.Port(), "watcher"};
    // The hunter is first in this list and so is the one who hosts when Enter is called with
    // peerHosts.
    std::vector<TestClient*> peers{&hunter, &watcher};
};

} // namespace Emberwild::IntegrationTest
