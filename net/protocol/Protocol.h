#pragma once
// Constants both ends of the wire agree on.
#include <cstddef>
#include <cstdint>

namespace Net {

using ActorNumber = std::uint16_t;
using ViewId = std::uint32_t;

// 2: the welcome carries the server's message size limit, and a leaver's
// objects are destroyed by each member on its PlayerLeft.
// 3: KickPlayer (the master removes another member, as that member's leave).
inline constexpr std::uint8_t kProtocolVersion = 3;

// Reliable ordered traffic (room control, RPCs, instantiation) and the
// unreliable sequenced channel of observed streams, where a late update is
// worth less than the next one.
inline constexpr std::uint8_t kReliableChannel = 0;
inline constexpr std::uint8_t kStreamChannel = 1;
inline constexpr std::uint8_t kChannelCount = 2;

// View ids are partitioned by owner: actor n allocates n*kViewIdsPerActor+1
// and up, and ids below kViewIdsPerActor belong to the scene. The owner of
// any id is therefore its quotient, scene ids can be forced freely without
// colliding with instantiated ones, and the server can check ownership
// without trusting the client. The quotient is kept in full width: cut to
// an actor number, ids past 65,535,999 would alias the low actors' ids.
inline constexpr ViewId kViewIdsPerActor = 1000;
inline constexpr ActorNumber kNoActor = 0;

constexpr std::uint32_t ViewOwner(ViewId id) { return id / kViewIdsPerActor; }
// A relayed message is the sent one with the sender's actor number added:
// at most this many bytes larger, which a sender keeps room for.
inline constexpr std::size_t kRelayOverheadBytes = 2;

constexpr bool IsSceneView(ViewId id) { return id > 0 && id < kViewIdsPerActor; }

enum class RpcTarget : std::uint8_t { All, Others, AllBuffered, OthersBuffered, MasterClient, Player };

constexpr bool IsBuffered(RpcTarget t) { return t == RpcTarget::AllBuffered || t == RpcTarget::OthersBuffered; }

enum class JoinMode : std::uint8_t { Join, Create, JoinOrCreate };

// Reasons a join is refused; the text beside each code is for the player.
enum class JoinError : std::uint8_t {
    None,
    NotFound,
    Full,
    WrongPassword,
    AlreadyExists,
    InvalidName,
    TooManyRooms,
    NotConnected,
    AlreadyInRoom,
    TooManyAttempts // out of wrong-password budget: refused without a check
};

// Reasons the server ends a connection.
enum class RefuseCode : std::uint8_t {
    None,
    ProtocolMismatch,
    AuthenticationFailed,
    ServerFull,
    LimitExceeded,
    Malformed,
    ServerShutdown
};

} // namespace Net
