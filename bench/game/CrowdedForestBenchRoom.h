#pragma once
// The crowded forest's network side: a room server on loopback in its own
// thread, and remote players (real client library, one thread) that join
// the master's room, spawn their player and stream its movement at the
// client's send rate, walking circles around where they spawned.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <string>

#include "base/math/Vector3.h"

namespace Net {
class RoomServer;
}

namespace Emberwild::Bench {

class CrowdedForestRoom {
public:
    CrowdedForestRoom();
    ~CrowdedForestRoom();
    CrowdedForestRoom(const CrowdedForestRoom&) = delete;
    CrowdedForestRoom& operator=(const CrowdedForestRoom&) = delete;

    // False when the server could not bind.
    bool Started() const { return port_ != 0; }
    std::uint16_t Port() const { return port_; }
    // Joins `count` players to the room `name` (made by the master), each
    // spawning near `around`.
    void StartPlayers(int count, const char* name, Engine::Vector3 around);
    // Players that joined and spawned their player.
    int PlayersStreaming() const { return streaming_.load(); }
    std::uint64_t StreamUpdatesSent() const { return sent_.load(); }

private:
    void ServeRoom();
    void RunPlayers(int count, std::string room, Engine::Vector3 around);

    std::unique_ptr<Net::RoomServer> server_;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> streaming_{0};
    std::atomic<std::uint64_t> sent_{0};
    std::thread serverThread_;
    std::thread playersThread_;
};

} // namespace Emberwild::Bench
