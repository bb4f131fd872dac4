// What the server sends. ENet is handed at most a short queue per peer (it
// walks a peer's whole queue on every pass); what a slow peer cannot take
// yet waits here in order, counted against its bound on every send, and a
// late joiner's cache replay is pulled from the cache as the queue drains
// rather than copied out whole.
#include <algorithm>

#include "net/common/Log.h"
#include "net/protocol/MessageCodec.h"
#include "net/server/RoomServer.h"

namespace Net {
namespace {

// Bytes one ENet fragment carries (its MTU less the protocol headers).
std::size_t FragmentBytes(const ENetPeer& peer) {
    return peer.mtu - sizeof(ENetProtocolHeader) - sizeof(ENetProtocolSendFragment);
}

void Release(ENetPacket* packet) {
    if (--packet->referenceCount == 0) enet_packet_destroy(packet);
}

struct Commands {
    std::size_t bytes = 0;
    std::size_t packets = 0;
};

Commands Count(ENetList& list) {
    Commands count;
    for (ENetListIterator it = enet_list_begin(&list); it != enet_list_end(&list); it = enet_list_next(it)) {
        const auto* command = reinterpret_cast<const ENetOutgoingCommand*>(it);
        if (!command->packet) continue;
        ++count.packets;
        count.bytes += command->fragmentLength;
    }
    return count;
}

} // namespace

void RoomServer::Send(ClientSession& s, const Message& message, std::uint8_t channel) {
    SendToMany({&s}, MessageCodec::Encode(message), channel,
               channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0);
}

void RoomServer::SendToMany(const std::vector<ClientSession*>& receivers, const std::vector<std::uint8_t>& bytes,
                            std::uint8_t channel, enet_uint32 flags) {
    if (receivers.empty()) return;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (!packet) return;
    SendPacketToMany(receivers, packet, channel);
}

void RoomServer::SendPacketToMany(const std::vector<ClientSession*>& receivers, ENetPacket* packet,
                                  std::uint8_t channel) {
    // Our own reference keeps the packet alive while a receiver cut off
    // mid-loop has its queue (and its reference) dropped by ENet.
    ++packet->referenceCount;
    for (ClientSession* r : receivers) Deliver(*r, packet, channel);
    Release(packet);
}

void RoomServer::SendToRoom(Room& room, const ClientSession* except, const Message& message) {
    SendToMany(OthersIn(room, except), MessageCodec::Encode(message), kReliableChannel, ENET_PACKET_FLAG_RELIABLE);
}

void RoomServer::Deliver(ClientSession& s, ENetPacket* packet, std::uint8_t channel) {
    if (s.closing) return;
    if (!s.backlogged) {
        if (EnetFull(s)) MeasureUnsent(s);
        if (!EnetFull(s)) {
            Enqueue(s, packet, channel);
            return;
        }
        Backlog(s);
    }
    // A stream update is stale by the time a backlog has drained.
    if (channel != kReliableChannel) return;
    ++packet->referenceCount;
    s.held.push_back(packet);
    s.heldBytes += packet->dataLength;
    CheckSendQueue(s);
}

bool RoomServer::Enqueue(ClientSession& s, ENetPacket* packet, std::uint8_t channel) {
    // A peer ENet already gave up on is freed by its disconnect event.
    if (s.peer->state != ENET_PEER_STATE_CONNECTED) return false;
    if (enet_peer_send(s.peer, channel, packet) != 0) {
        // A reliable message lost on the way would leave the client's room
        // out of step with everyone else's.
        CutOff(s, RefuseCode::LimitExceeded,
               "a message of " + std::to_string(packet->dataLength) + " bytes could not be queued for it");
        return false;
    }
    stats_.Add(stats_.messagesOut, 1);
    stats_.Add(stats_.bytesOut, packet->dataLength);
    const std::size_t fragment = FragmentBytes(*s.peer);
    const std::size_t fragments = packet->dataLength <= fragment ? 1 : (packet->dataLength + fragment - 1) / fragment;
    s.queuedBytes += packet->dataLength;
    s.queuedPackets += fragments;
    s.unsentBytes += packet->dataLength;
    s.unsentPackets += fragments;
    return true;
}

bool RoomServer::EnetFull(const ClientSession& s) const {
    // Never more than half the bound, so what is held always has room.
    return s.unsentPackets >= std::min(kEnetUnsentPackets, settings_.maxQueuedPackets / 2) ||
           s.unsentBytes >= std::min(kEnetUnsentBytes, settings_.maxQueuedBytes / 2);
}

void RoomServer::MeasureQueue(ClientSession& s) {
    MeasureUnsent(s);
    const Commands sent = Count(s.peer->sentReliableCommands);
    s.queuedBytes = s.unsentBytes + sent.bytes;
    s.queuedPackets = s.unsentPackets + sent.packets;
}

void RoomServer::MeasureUnsent(ClientSession& s) {
    const Commands unsent = Count(s.peer->outgoingCommands);
    s.unsentBytes = unsent.bytes;
    s.unsentPackets = unsent.packets;
}

void RoomServer::CheckSendQueue(ClientSession& s) {
    const auto over = [&] {
        return s.queuedBytes + s.heldBytes > settings_.maxQueuedBytes ||
               s.queuedPackets + s.held.size() > settings_.maxQueuedPackets;
    };
    if (!over()) return;
    MeasureQueue(s); // the ENet part only shrinks between measurements
    if (!over()) return;
    CutOff(s, RefuseCode::LimitExceeded,
           "send queue of " + std::to_string(s.queuedPackets + s.held.size()) + " packets, " +
               std::to_string(s.queuedBytes + s.heldBytes) + " bytes exceeds max_queued_packets or max_queued_bytes");
}

void RoomServer::Backlog(ClientSession& s) {
    if (s.backlogged) return;
    s.backlogged = true;
    backlogged_.push_back(&s);
}

void RoomServer::StartReplay(ClientSession& s, Room& room) {
    s.replaying = true;
    s.replayCursor = 0;
    s.replayEnd = room.CacheEnd();
    Backlog(s);
    Drain(s);
}

void RoomServer::Drain(ClientSession& s) {
    if (s.closing) return;
    MeasureUnsent(s);
    while (!EnetFull(s) && !s.closing) {
        if (s.replaying) {
            const Room::CacheSeq cursor = s.replayCursor;
            const CachedEvent* e = s.room ? s.room->NextCached(s.replayCursor, s.replayEnd) : nullptr;
            if (!e) {
                s.replaying = false; // the whole cache is out: what waited behind it follows
                continue;
            }
            // Replays share one bandwidth budget, so joining a room with a big
            // cache over and over cannot crowd out what the rooms send live.
            if (!replayBytes_.TryTake(now_, static_cast<double>(e->packet.size()))) {
                s.replayCursor = cursor;
                return;
            }
            ENetPacket* packet = enet_packet_create(e->packet.data(), e->packet.size(), ENET_PACKET_FLAG_RELIABLE);
            if (packet && !Enqueue(s, packet, kReliableChannel)) enet_packet_destroy(packet);
            continue;
        }
        if (s.held.empty()) break;
        ENetPacket* packet = s.held.front();
        s.held.pop_front();
        s.heldBytes -= packet->dataLength;
        Enqueue(s, packet, kReliableChannel);
        Release(packet);
    }
    if (s.replaying || !s.held.empty()) return;
    s.backlogged = false;
    std::erase(backlogged_, &s);
}

void RoomServer::DrainBacklogs() {
    // Copied: a session whose backlog empties leaves the list.
    const std::vector<ClientSession*> backlogged = backlogged_;
    for (ClientSession* s : backlogged) Drain(*s);
}

void RoomServer::DropHeld(ClientSession& s) {
    for (ENetPacket* packet : s.held) Release(packet);
    s.held.clear();
    s.heldBytes = 0;
    s.replaying = false;
    s.backlogged = false;
    std::erase(backlogged_, &s);
}

void RoomServer::CutOff(ClientSession& s, RefuseCode code, const std::string& reason) {
    if (s.closing) return;
    LogAbout(s, LogLevel::Warning, "cut off", "cut off " + s.Describe() + ": " + reason);
    stats_.CutOff(code);
    s.closing = true;
    DropHeld(s);
    if (code != RefuseCode::LimitExceeded || reason.find("send queue") == std::string::npos) {
        const auto bytes = MessageCodec::Encode(Refused{code, reason});
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (packet && enet_peer_send(s.peer, kReliableChannel, packet) != 0) enet_packet_destroy(packet);
        enet_peer_disconnect_later(s.peer, static_cast<enet_uint32>(code));
    } else {
        // A peer that cannot keep up would never drain a goodbye either.
        enet_peer_disconnect(s.peer, static_cast<enet_uint32>(code));
    }
    pendingCutOffs_.push_back(&s);
}

void RoomServer::ProcessCutOffs() {
    // Deferred so that a cut-off found while relaying to a room never changes
    // the member list being walked.
    while (!pendingCutOffs_.empty()) {
        ClientSession* s = pendingCutOffs_.back();
        pendingCutOffs_.pop_back();
        LeaveCurrentRoom(*s);
    }
}

} // namespace Net
