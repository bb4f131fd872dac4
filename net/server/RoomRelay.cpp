// In-room traffic: RPCs, instantiation, destruction, streams, level loads.
// The sender of everything relayed is the connection it arrived on.
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "net/common/Log.h"
#include "net/protocol/MessageCodec.h"
#include "net/server/RoomServer.h"

namespace Net {
namespace {

// A relayed call or stream update: the header, then the sender, then the
// body as the sender wrote it.
constexpr std::size_t kRelayedHead = 2 + 2;
const auto kRelayRpcType = static_cast<std::uint8_t>(Message(std::in_place_type<RelayRpc>).index());
const auto kRelayStreamType = static_cast<std::uint8_t>(Message(std::in_place_type<RelayStream>).index());

void WriteRelayHead(std::uint8_t* data, std::uint8_t type, ActorNumber sender) {
    data[0] = kProtocolVersion;
    data[1] = type;
    data[2] = static_cast<std::uint8_t>(sender);
    data[3] = static_cast<std::uint8_t>(sender >> 8);
}

} // namespace

void RoomServer::HandleRpc(ClientSession& s, const SendRpc& m) {
    if (!InRoom(s, "an RPC")) return;
    if (!s.rpcLimit.TryTake(now_)) {
        CutOff(s, RefuseCode::LimitExceeded, "RPC rate above rpc_rate " + std::to_string(settings_.rpcRate) + "/s");
        return;
    }
    if (m.method.empty() || m.method.size() > settings_.maxMethodLength || m.view == 0) {
        Drop(s, "bad RPCs",
             [&] { return "dropped an RPC with an empty or over-long name or view 0 from " + s.Describe(); });
        return;
    }
    Room& room = *s.room;
    std::vector<ClientSession*>& receivers = receivers_;
    receivers.clear();
    switch (m.target) {
    case RpcTarget::All:
    case RpcTarget::Others:
    case RpcTarget::AllBuffered:
    case RpcTarget::OthersBuffered:
        // The sender runs its own copy of an "all" call locally, at once.
        for (ClientSession* member : room.Members())
            if (member != &s) receivers.push_back(member);
        break;
    case RpcTarget::MasterClient:
    case RpcTarget::Player: {
        const ActorNumber to = m.target == RpcTarget::MasterClient ? room.Master() : m.targetActor;
        if (to == s.actor) return;
        ClientSession* target = room.Member(to);
        if (!target) {
            Drop(s, "RPCs to absent actors", [&] {
                return "dropped RPC '" + m.method + "' from " + s.Describe() + " to absent actor " + std::to_string(to);
            });
            return;
        }
        receivers.push_back(target);
        break;
    }
    }
    ENetPacket* relayed = RelayInPlace(s.actor);
    SendPacketToMany(receivers, relayed, kReliableChannel);
    if (settings_.loggedRpcs.count(m.method)) LogRelayedRpc(s, m, receivers);
    if (!IsBuffered(m.target) || !CacheHasRoom(s)) return;
    room.CacheRpc(s.actor, m.view, {relayed->data, relayed->data + relayed->dataLength});
}

void RoomServer::LogRelayedRpc(const ClientSession& s, const SendRpc& m, const std::vector<ClientSession*>& to) {
    std::string names;
    for (const ClientSession* r : to)
        names += (names.empty() ? "" : "; ") + std::string("actor ") + std::to_string(r->actor) + ", " + r->Describe();
    kRoomsLog.Info(s.Describe() + " (actor " + std::to_string(s.actor) + ") in room '" + s.room->Name() + "' sent '" +
                   m.method + "' to " + (names.empty() ? "nobody" : names));
}

bool RoomServer::CacheHasRoom(ClientSession& s) {
    // A member's own share is smaller than the room's, so no one member can
    // fill the cache and have the next player to add to it cut off.
    Room& room = *s.room;
    if (room.CachedBy(s.actor) >= settings_.maxBufferedPerMember) {
        CutOff(s, RefuseCode::LimitExceeded,
               "its cached objects and buffered calls in room '" + room.Name() + "' exceed max_buffered_per_member (" +
                   std::to_string(settings_.maxBufferedPerMember) + ")");
        return false;
    }
    if (room.CacheSize() < settings_.maxBufferedPerRoom) return true;
    CutOff(s, RefuseCode::LimitExceeded, "room '" + room.Name() + "' cache is full (max_buffered_per_room)");
    return false;
}

bool RoomServer::RelayFits(ClientSession& s, std::size_t bytes, const char* what) {
    if (bytes <= settings_.maxMessageBytes) return true;
    CutOff(s, RefuseCode::LimitExceeded,
           std::string(what) + " of " + std::to_string(bytes) + " bytes once relayed exceeds max_message_bytes (" +
               std::to_string(settings_.maxMessageBytes) + ")");
    return false;
}

std::vector<ClientSession*>& RoomServer::OthersIn(Room& room, const ClientSession* except) {
    receivers_.clear();
    for (ClientSession* member : room.Members())
        if (member != except) receivers_.push_back(member);
    return receivers_;
}

bool RoomServer::TakeRequest(ClientSession& s, const char* what) {
    // Every message the server answers or relays to others costs the same
    // budget as a call, so none of them is a free way to flood a room.
    if (s.rpcLimit.TryTake(now_)) return true;
    CutOff(s, RefuseCode::LimitExceeded,
           std::string(what) + " and RPCs above rpc_rate " + std::to_string(settings_.rpcRate) + "/s");
    return false;
}

ENetPacket* RoomServer::RelayInPlace(ActorNumber sender) {
    // The hottest path of the server: the decoded call was validated whole,
    // and a relayed call is the sent one with its two target fields (three
    // bytes) replaced by the sender (two), so its body moves down one byte.
    constexpr std::size_t kSentHead = 2 + 1 + 2; // header, target, target actor
    ENetPacket* packet = currentPacket_;
    std::memmove(packet->data + kRelayedHead, packet->data + kSentHead, packet->dataLength - kSentHead);
    WriteRelayHead(packet->data, kRelayRpcType, sender);
    packet->dataLength -= kSentHead - kRelayedHead;
    // However the call came in, it goes out reliably, as every relayed call.
    packet->flags = ENET_PACKET_FLAG_RELIABLE;
    return packet;
}

void RoomServer::HandleInstantiate(ClientSession& s, const SendInstantiate& m) {
    if (!InRoom(s, "an instantiation")) return;
    if (!s.instantiateLimit.TryTake(now_)) {
        CutOff(s, RefuseCode::LimitExceeded, "instantiation rate above instantiate_rate");
        return;
    }
    Room& room = *s.room;
    const bool badSize = m.path.empty() || m.path.size() > settings_.maxPathLength || m.views.empty() ||
                         m.views.size() > settings_.maxViewsPerObject;
    const bool foreign = std::any_of(m.views.begin(), m.views.end(), [&](ViewId v) {
        return ViewOwner(v) != s.actor || v % kViewIdsPerActor == 0 || room.IsLiveView(v);
    });
    const bool duplicate = std::unordered_set<ViewId>(m.views.begin(), m.views.end()).size() != m.views.size();
    if (badSize || foreign || duplicate) {
        Drop(s, "bad instantiations", [&] {
            return "dropped instantiation of '" + m.path.substr(0, 64) + "' from " + s.Describe() +
                   ": bad path, or view ids it does not own, or ids already in use";
        });
        return;
    }
    auto bytes = MessageCodec::Encode(RelayInstantiate{s.actor, m});
    if (!RelayFits(s, bytes.size(), "an instantiation") || !CacheHasRoom(s)) return;
    SendToMany(OthersIn(room, &s), bytes, kReliableChannel, ENET_PACKET_FLAG_RELIABLE);
    room.CacheInstantiation(s.actor, m.views, std::move(bytes));
}

void RoomServer::HandleDestroy(ClientSession& s, const SendDestroy& m) {
    if (!InRoom(s, "a destroy")) return;
    Room& room = *s.room;
    const ViewId root = room.ObjectOf(m.view);
    if (root == 0) {
        Drop(s, "destroys of unknown views",
             [&] { return "dropped destroy of unknown view " + std::to_string(m.view) + " from " + s.Describe(); });
        return;
    }
    if (room.ObjectOwner(root) != s.actor && room.Master() != s.actor) {
        Drop(s, "foreign destroys", [&] {
            return "dropped destroy of view " + std::to_string(root) + " from " + s.Describe() +
                   ": neither its owner nor the master";
        });
        return;
    }
    room.RemoveObject(root);
    SendToRoom(room, &s, RelayDestroy{root});
}

void RoomServer::HandleStream(ClientSession& s, const SendStream& m) {
    if (!s.room) return; // streams race a leave harmlessly; not worth a log line each
    if (!s.streamLimit.TryTake(now_)) {
        CutOff(s, RefuseCode::LimitExceeded, "stream rate above stream_rate");
        return;
    }
    Room& room = *s.room;
    const bool mine = IsSceneView(m.view) ? room.Master() == s.actor : ViewOwner(m.view) == s.actor;
    if (!mine) {
        Drop(s, "foreign streams", [&] {
            return "dropped stream of view " + std::to_string(m.view) + " from " + s.Describe() + ": not its owner";
        });
        return;
    }
    // Relayed as sent, behind the sender: the validated values are copied
    // as bytes, never encoded again.
    constexpr std::size_t kSentHead = 2; // header
    const std::size_t relayed = kRelayedHead + currentPacket_->dataLength - kSentHead;
    if (!RelayFits(s, relayed, "a stream update")) return;
    ENetPacket* packet = enet_packet_create(nullptr, relayed, 0);
    if (!packet) return;
    WriteRelayHead(packet->data, kRelayStreamType, s.actor);
    std::memcpy(packet->data + kRelayedHead, currentPacket_->data + kSentHead, currentPacket_->dataLength - kSentHead);
    SendPacketToMany(OthersIn(room, &s), packet, kStreamChannel);
}

void RoomServer::HandleLoadLevel(ClientSession& s, const SendLoadLevel& m) {
    if (!InRoom(s, "a level load")) return;
    if (s.room->Master() != s.actor) {
        Drop(s, "foreign level loads",
             [&] { return "dropped level load from " + s.Describe() + ": only the master loads levels"; });
        return;
    }
    s.room->SetScene(m.scene);
    SendToRoom(*s.room, &s, RelayLoadLevel{m.scene});
}

void RoomServer::HandleNickname(ClientSession& s, const SetNickname& m) {
    if (m.nickname.size() > settings_.maxNameLength) {
        Drop(s, "over-long nicknames", [&] { return "dropped an over-long nickname from " + s.Describe(); });
        return;
    }
    s.nickname = m.nickname;
    if (s.room) SendToRoom(*s.room, &s, RelayNickname{s.actor, m.nickname});
}

} // namespace Net
