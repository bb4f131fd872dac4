/*
 * Runs a room server on loopback and a set of simulated remote players against it, so that a
 * benchmark's master gets real network traffic. The server has one thread and the players share
 * another, both running until the common stop flag is set. The room must be up before players are
 * started, since they connect to the port it was given. Each player is then stepped through
 * connecting, joining and spawning until its stream observer is installed, and two atomics carry
 * the streaming count and the updates written back to the benchmark.
 */
#include "bench/game/CrowdedForestBenchRoom.h"

#include <chrono>
#include <cmath>

#include "base/math/Quaternion.h"
#include "net/client/NetworkClient.h"
#include "net/client/StreamWriter.h"
#include "net/server/RoomServer.h"

namespace Emberwild::Bench {
namespace {

using Clock = std::chrono::steady_clock;

Net::ServerSettings LocalRoomSettings() {
    Net::ServerSettings s;
    // Port 0 lets the system pick a free port, which is read back after Start.
    s.port = 0;
    s.authRequired = false;
    return s;
}

// One remote player: joins, waits for the room's level, spawns its player
// and streams what the game's player writes (movement state, look angle).
struct RemotePlayer {
    RemotePlayer(std::uint16_t port, int index, Engine::Vector3 centre) : centre(centre), index(index) {
        Net::ClientSettings s;
        s.server = {"127.0.0.1", port};
        client = std::make_unique<Net::NetworkClient>(s);
        client->SetNickname("remote-" + std::to_string(index));
        client->SetAutomaticallySyncScene(true);
        // Nothing to load: the stream starts once the room's scene is known.
        client->SetLevelLoader([this](std::int32_t) {
            client->SetMessageQueueRunning(true);
            levelKnown = true;
        });
        client->ConnectUsingSettings();
    }

    // Steps the join and then the walk; true once streaming.
    bool Advance(const std::string& room, std::atomic<std::uint64_t>& sent) {
        // A refused JoinRoom leaves the flag false, so the next pass asks again; once accepted it
        // is not repeated.
        if (!joinAsked && client->IsConnectedAndReady()) joinAsked = client->JoinRoom(room);
        if (streaming || !levelKnown || !client->InRoom()) return streaming;
        // Sevenths of a circle of 6 m: index 1 is at 0.898 rad, about (3.74, 0, 4.69) from the
        // centre.
        const float angle = 6.2831853f * static_cast<float>(index) / 7.0f;
        const Engine::Vector3 at = centre + Engine::Vector3{std::cos(angle) * 6.0f, 0.0f, std::sin(angle) * 6.0f};
        const auto info = client->Instantiate("Player", at, Engine::Quaternion::Identity());
        Net::NetworkView* view = info ? client->View(info->views.front()) : nullptr;
        if (!view) return false;
        const auto start = Clock::now();
        // The observer keeps this object's address and a reference to the counter, so both must
        // stay in place while the client can still write.
        view->SetObserver(
            [this, start, &sent](Net::StreamWriter& stream) {
                const float t = std::chrono::duration<float>(Clock::now() - start).count();
                // 0.4 rad/s on a 6 m radius is 2.4 m/s, the speed streamed below; the index keeps
                // players 1 rad apart.
                const float a = 0.4f * t + static_cast<float>(index);
                const Engine::Vector3 position = centre + Engine::Vector3{std::cos(a) * 6.0f, 0.0f, std::sin(a) * 6.0f};
                stream.Write(position);
                // Yaw -a faces along the circle: at a = 0 the player is on the +x side and heads
                // for +z.
                stream.Write(Engine::Quaternion::Euler(0.0f, -a * 57.29578f, 0.0f));
                stream.Write(Engine::Vector3{0.0f, 0.0f, 2.4f}); // walking forward, local frame
                stream.Write(true);                              // grounded
                stream.Write(false);                             // standing
                stream.Write(10.0f * std::sin(t));               // look angle
                sent.fetch_add(1, std::memory_order_relaxed);
            },
            [](Net::StreamReader&, const Net::RpcInfo&) {});
        streaming = true;
        return true;
    }

    std::unique_ptr<Net::NetworkClient> client;
    Engine::Vector3 centre;
    int index;
    bool joinAsked = false;
    bool levelKnown = false;
    bool streaming = false;
};

} // namespace

CrowdedForestRoom::CrowdedForestRoom() : server_(std::make_unique<Net::RoomServer>(LocalRoomSettings())) {
    if (!server_->Start()) return;
    port_ = server_->Port();
    serverThread_ = std::thread([this] { ServeRoom(); });
}

CrowdedForestRoom::~CrowdedForestRoom() {
    // Set before the joins, as both threads loop until they see it.
    stop_ = true;
    if (playersThread_.joinable()) playersThread_.join();
    if (serverThread_.joinable()) serverThread_.join();
}

void CrowdedForestRoom::ServeRoom() { server_->Run(stop_); }

void CrowdedForestRoom::StartPlayers(int count, const char* name, Engine::Vector3 around) {
    // The name is copied before the thread starts, so the caller's pointer need not outlive this
    // call. Call it once: assigning over a running thread terminates the program.
    playersThread_ = std::thread([this, count, room = std::string(name), around] { RunPlayers(count, room, around); });
}

// The players share a thread and service every millisecond, as a client
// frame loop would at a high frame rate.
void CrowdedForestRoom::RunPlayers(int count, std::string room, Engine::Vector3 around) {
    std::vector<std::unique_ptr<RemotePlayer>> players;
    for (int i = 0; i < count; ++i) players.push_back(std::make_unique<RemotePlayer>(port_, i, around));
    while (!stop_.load()) {
        int streaming = 0;
        for (auto& p : players) {
            p->client->DispatchFrame();
            streaming += p->Advance(room, sent_) ? 1 : 0;
        }
        // Stored after the whole pass, so a reader never sees a partial count.
        streaming_ = streaming;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto& p : players) p->client->Disconnect();
    for (int i = 0; i < 20; ++i) {
        for (auto& p : players) p->client->DispatchFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace Emberwild::Bench
