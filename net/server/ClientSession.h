#pragma once
// What the server knows of one connection. Everything a client says about
// itself is kept only after the server checked it (the user id comes from
// the token, the actor number from the room).
#include <enet/enet.h>

#include <cstdint>
#include <optional>
#include <string>

#include "net/protocol/Protocol.h"
#include "net/server/RateLimiter.h"
#include "net/server/ServerSettings.h"

namespace Net {

class Room;

struct ClientSession {
    ClientSession(ENetPeer* p, std::uint64_t sessionId, const ServerSettings& s)
        : peer(p),
          id(sessionId),
          rpcLimit(s.rpcRate, s.rpcBurst),
          instantiateLimit(s.instantiateRate, s.instantiateBurst),
          streamLimit(s.streamRate, s.streamBurst) {}

    ENetPeer* peer;
    std::uint64_t id;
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
    std::uint32_t sendsSinceQueueCheck = 0;
    // Slack in the send-queue bound for a late joiner's cache replay; it
    // shrinks as the queue drains, so a peer that stays slow loses it.
    std::size_t replayAllowance = 0;

    // Rooms are counted against the player, or the connection when the
    // player is anonymous (authentication off).
    std::string CreatorKey() const { return userId.empty() ? "session:" + std::to_string(id) : "user:" + userId; }
    // The ids a log line names a client by; never its token.
    std::string Describe() const {
        return "client " + std::to_string(id) + " (" + address + (nickname.empty() ? "" : ", " + nickname) +
               (userId.empty() ? "" : ", player " + userId) + ")";
    }
};

} // namespace Net
