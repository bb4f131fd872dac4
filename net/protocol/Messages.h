/*
 * Gives each packet body a plain struct and gathers them in the Message variant. A Visit passes
 * the fields by reference to a visitor, which can therefore read them or fill them in; a nested
 * struct such as RoomOptions is passed whole and brings its own Visit. Reordering the calls in a
 * Visit or the alternatives in Message changes the wire format, so both ends must change together.
 * What a client sends as a Send struct has a Relay counterpart for the members who receive it.
 */
#pragma once
// Every wire message as a plain struct. Visit() lists the fields in wire
// order once, for both encoding and decoding.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "net/protocol/Protocol.h"
#include "net/protocol/Value.h"

namespace Net {

using Properties = std::map<std::string, Value>;
using StringMap = std::map<std::string, std::string>;

// Room::PlayerOf fills this by position, so the order of the members matters as well as the order
// in Visit.
struct PlayerInfo {
    ActorNumber actor = kNoActor;
    std::string nickname;
    std::string userId; // empty unless the room publishes user ids
    // Not const, because a decoding visitor writes through the references; a const object cannot
    // be visited directly.
    template <class A> void Visit(A& a) {
        a(actor);
        a(nickname);
        a(userId);
    }
    bool operator==(const PlayerInfo&) const = default;
};

struct RoomInfo {
    std::string name;
    // One byte is enough: Room::CheckJoin refuses a join once the count reaches maxPlayers, itself
    // a byte.
    std::uint8_t playerCount = 0;
    std::uint8_t maxPlayers = 0;
    bool isPrivate = false;
    // Holds only the properties named by the room's lobbyKeys, plus Room::kPasswordKey for a
    // private room. LobbyListing::Build empties it, except for that key, when the listing is too
    // large.
    Properties lobbyProperties;
    template <class A> void Visit(A& a) {
        a(name);
        a(playerCount);
        a(maxPlayers);
        a(isPrivate);
        a(lobbyProperties);
    }
    // Compares the properties too, so a NaN float among them makes even two copies unequal.
    bool operator==(const RoomInfo&) const = default;
};

struct RoomOptions {
    std::uint8_t maxPlayers = 0; // 0 = the server's cap
    bool publishUserId = false;
    // The Room constructor erases Room::kPasswordKey from its copy; that key is shown to others
    // only when the room has a password digest.
    Properties customProperties;
    // A key with no matching custom property is skipped when the room is listed, not reported as
    // an error.
    std::vector<std::string> lobbyKeys;
    template <class A> void Visit(A& a) {
        a(maxPlayers);
        a(publishUserId);
        a(customProperties);
        a(lobbyKeys);
    }
};

// client -> server
struct Hello {
    std::uint8_t version = kProtocolVersion;
    std::string applicationId;
    std::string nickname;
    std::uint8_t authType = 0; // 0 none, 1 custom
    std::string userId;
    StringMap authParameters;
    template <class A> void Visit(A& a) {
        a(version);
        a(applicationId);
        a(nickname);
        a(authType);
        a(userId);
        a(authParameters);
    }
};
struct JoinLobby {
    std::string lobby;
    template <class A> void Visit(A& a) { a(lobby); }
};
struct RoomRequest {
    JoinMode mode = JoinMode::Join;
    std::string room;
    std::string passwordDigest;
    RoomOptions options;
    template <class A> void Visit(A& a) {
        a(mode);
        a(room);
        a(passwordDigest);
        a(options);
    }
};
struct LeaveRoom {
    // Has no fields, but keeps the method so that generic code can visit this alternative like the
    // others.
    template <class A> void Visit(A&) {}
};
struct SendRpc {
    RpcTarget target = RpcTarget::All;
    // kNoActor can stand for nobody because Room::AddMember never hands out 0.
    ActorNumber targetActor = kNoActor;
    // The id carries its owner: view 3002 belongs to actor 3, since 3002 / 1000 = 3, and view 12
    // to the scene.
    ViewId view = 0;
    std::string method;
    Values args;
    template <class A> void Visit(A& a) {
        a(target);
        a(targetActor);
        a(view);
        a(method);
        a(args);
    }
};
struct SendInstantiate {
    std::string path;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    std::uint8_t group = 0;
    // Order matters: Room::CacheInstantiation takes the first id of the list it is given as the
    // object's root and files the rest under it.
    std::vector<ViewId> views;
    Values data;
    template <class A> void Visit(A& a) {
        a(path);
        a(position);
        a(rotation);
        a(group);
        a(views);
        a(data);
    }
};
struct SendDestroy {
    ViewId view = 0;
    template <class A> void Visit(A& a) { a(view); }
};
struct SendStream {
    ViewId view = 0;
    Values values;
    template <class A> void Visit(A& a) {
        a(view);
        a(values);
    }
};
struct SendLoadLevel {
    std::int32_t scene = -1;
    template <class A> void Visit(A& a) { a(scene); }
};
struct SetNickname {
    std::string nickname;
    template <class A> void Visit(A& a) { a(nickname); }
};
// The master removes another member from its room; the server treats it as
// that member's leave, so a client that ignores the game's kick call is out too.
struct KickPlayer {
    // The type sits last in Message, at index 26, although it is declared among the client
    // messages: placed beside them it would shift the type byte of Welcome and of everything after
    // it.
    ActorNumber actor = kNoActor;
    template <class A> void Visit(A& a) { a(actor); }
};

// server -> client
struct Welcome {
    std::string userId;
    // A sender must stay kRelayOverheadBytes below this, or the relayed copy may not fit: with a
    // limit of 4096, a sent message may take 4094.
    std::uint32_t maxMessageBytes = 0; // the server's limit on what it receives and relays, bytes
    template <class A> void Visit(A& a) {
        a(userId);
        a(maxMessageBytes);
    }
};
struct Refused {
    RefuseCode code = RefuseCode::None;
    std::string reason;
    template <class A> void Visit(A& a) {
        a(code);
        a(reason);
    }
};
struct LobbyJoined {
    std::string lobby;
    template <class A> void Visit(A& a) { a(lobby); }
};
struct RoomList {
    // May be incomplete, since LobbyListing::Build stops at the first room that would exceed the
    // size limit. A room absent here can still exist.
    std::vector<RoomInfo> rooms;
    template <class A> void Visit(A& a) { a(rooms); }
};
struct JoinedRoom {
    std::string name;
    bool created = false;
    ActorNumber localActor = kNoActor;
    // For the first member of a room this equals localActor, as Room::AddMember makes that member
    // the master.
    ActorNumber master = kNoActor;
    std::uint8_t maxPlayers = 0;
    std::vector<PlayerInfo> players;
    Properties properties;
    std::int32_t scene = -1;
    template <class A> void Visit(A& a) {
        a(name);
        a(created);
        a(localActor);
        a(master);
        a(maxPlayers);
        a(players);
        a(properties);
        a(scene);
    }
};
struct JoinFailed {
    JoinMode mode = JoinMode::Join;
    JoinError code = JoinError::None;
    std::string message;
    template <class A> void Visit(A& a) {
        a(mode);
        a(code);
        a(message);
    }
};
struct LeftRoom {
    template <class A> void Visit(A&) {}
};
struct PlayerEntered {
    PlayerInfo player;
    template <class A> void Visit(A& a) { a(player); }
};
struct PlayerLeft {
    // The leaver's objects are not announced one by one: each client destroys them itself on
    // receiving this.
    ActorNumber actor = kNoActor;
    template <class A> void Visit(A& a) { a(actor); }
};
struct MasterSwitched {
    ActorNumber master = kNoActor;
    template <class A> void Visit(A& a) { a(master); }
};
// Omits the target and targetActor of SendRpc, which concern routing; the receiver learns only who
// called.
struct RelayRpc {
    ActorNumber sender = kNoActor;
    ViewId view = 0;
    std::string method;
    Values args;
    template <class A> void Visit(A& a) {
        a(sender);
        a(view);
        a(method);
        a(args);
    }
};
struct RelayInstantiate {
    ActorNumber owner = kNoActor;
    // Nested whole, so a field added to SendInstantiate becomes part of this message as well.
    SendInstantiate object;
    template <class A> void Visit(A& a) {
        a(owner);
        a(object);
    }
};
struct RelayDestroy {
    ViewId view = 0;
    template <class A> void Visit(A& a) { a(view); }
};
struct RelayStream {
    ActorNumber sender = kNoActor;
    ViewId view = 0;
    Values values;
    template <class A> void Visit(A& a) {
        a(sender);
        a(view);
        a(values);
    }
};
struct RelayLoadLevel {
    std::int32_t scene = -1;
    template <class A> void Visit(A& a) { a(scene); }
};
struct RelayNickname {
    ActorNumber actor = kNoActor;
    std::string nickname;
    template <class A> void Visit(A& a) {
        a(actor);
        a(nickname);
    }
};

// The alternative index is the message type byte on the wire.
using Message = std::variant<Hello, JoinLobby, RoomRequest, LeaveRoom, SendRpc, SendInstantiate, SendDestroy,
                             SendStream, SendLoadLevel, SetNickname, Welcome, Refused, LobbyJoined, RoomList,
                             JoinedRoom, JoinFailed, LeftRoom, PlayerEntered, PlayerLeft, MasterSwitched, RelayRpc,
                             RelayInstantiate, RelayDestroy, RelayStream, RelayLoadLevel, RelayNickname, KickPlayer>;

} // namespace Net
