#pragma once
// What the server knows of one connection. Everything a client says about
// itself is kept only after the server checked it (the user id comes from
// the token, the actor number from the room).
#include <enet/enet.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "net/protocol/Protocol.h"
#include "net/server/LogThrottle.h"
#include "net/server/RateLimiter.h"
#include "net/server/Room.h"
#include "net/server/ServerSettings.h"

namespace Net {

struct ClientSession {
    ClientSession(ENetPeer* p, std::uint64_t sessionId, const ServerSettings& s)
        : peer(p),
          id(sessionId),
          connectedAt(std::chrono::steady_clock::now()),
          rpcLimit(s.rpcRate, s.rpcBurst),
          instantiateLimit(s.instantiateRate, s.instantiateBurst),
          streamLimit(s.streamRate, s.streamBurst),
          byteLimit(s.byteRate, s.byteBurst),
          roomRequestLimit(s.roomRequestRate, s.roomRequestBurst),
          droppedLimit(s.droppedRate, s.droppedBurst),
          passwordLimit(s.passwordRate, s.passwordBurst) {}

    static ClientSession* Of(ENetPeer* peer) { return static_cast<ClientSession*>(peer->data); }

    ENetPeer* peer;
    std::uint64_t id;
    std::chrono::steady_clock::time_point connectedAt;
    bool welcomed = false;
    bool closing = false;
    std::string nickname;
    std::string userId;
    std::string address;
    std::optional<std::string> lobby;
    Room* room = nullptr;
    ActorNumber actor = kNoActor;
    RateLimiter rpcLimit;
    RateLimiter instantiateLimit;
    RateLimiter streamLimit;
    RateLimiter byteLimit;
    RateLimiter roomRequestLimit;
    RateLimiter droppedLimit;
    RateLimiter passwordLimit;
    std::size_t passwordRefusals = 0; // joins refused unchecked while out of password budget
    // Every rate budget above, to carry them across the player's reconnections.
    std::array<RateLimiter*, 7> Budgets() {
        return {&rpcLimit,         &instantiateLimit, &streamLimit,  &byteLimit,
                &roomRequestLimit, &droppedLimit,     &passwordLimit};
    }

    // What ENet holds for the peer, counted on every send and measured
    // again from ENet's lists when a bound seems near.
    std::size_t queuedBytes = 0;
    std::size_t queuedPackets = 0;
    // Of that, what ENet has not sent yet, counted and measured the same way.
    std::size_t unsentBytes = 0;
    std::size_t unsentPackets = 0;
    // Backlogged: ENet's short queue for the peer is full, or a late
    // joiner's cache replay is under way; reliable messages then wait in
    // held, in order (behind the replay), and drain as ENet's queue does.
    bool backlogged = false;
    bool replaying = false;
    Room::CacheSeq replayCursor = 0;
    Room::CacheSeq replayEnd = 0;
    std::deque<ENetPacket*> held;
    std::size_t heldBytes = 0;

    // Rooms are counted against the player, or the connection when the
    // player is anonymous (authentication off).
    std::string CreatorKey() const { return userId.empty() ? "session:" + std::to_string(id) : "user:" + userId; }
    // Whom lines about this connection are counted against: the player,
    // across reconnections, or its address while it is anonymous.
    std::string LogKey() const {
        return welcomed && !userId.empty() ? "user:" + userId : "addr:" + address.substr(0, address.rfind(':'));
    }
    // The ids a log line names a client by (escaped); never its token.
    std::string Describe() const {
        return "client " + std::to_string(id) + " (" + address + (nickname.empty() ? "" : ", " + nickname) +
               (userId.empty() ? "" : ", player " + userId) + ")";
    }
};

} // namespace Net
