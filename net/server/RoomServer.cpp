/*
 * Runs the room service on one thread: Start binds the ENet host, Run repeats ServiceOnce, and
 * each pass turns ENet events into session work and then does the periodic chores. A received
 * packet has to pass the byte budget, the decoder, the request budgets and the hello check before
 * Handle dispatches it by type. Cutting a client off marks its session as closing and queues it,
 * and ProcessCutOffs takes it out of its room once the event's handler has returned. Start must
 * have returned true before Run or ServiceOnce is called, since both use host_ without checking
 * it.
 */
#include "net/server/RoomServer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "net/common/Log.h"
#include "net/protocol/MessageCodec.h"
#include "net/server/TokenAdmission.h"

namespace Net {

// Member order matters: settings_ is declared before the two limiters, so they read the stored
// copy and not the moved-from parameter.
RoomServer::RoomServer(ServerSettings settings)
    : settings_(std::move(settings)),
      logThrottle_(settings_.logInterval),
      replayBytes_(settings_.replayByteRate, settings_.replayByteRate / 4) {}

RoomServer::~RoomServer() {
    // host_ stays null if Start was never called or failed, and then no session exists either.
    if (!host_) return;
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
        // ENet does not free what a peer's data points to, so the sessions go first, before the
        // host takes its peer array with it. Deleting null for an unused slot does nothing.
        delete ClientSession::Of(&host_->peers[i]);
        host_->peers[i].data = nullptr;
    }
    enet_host_destroy(host_);
}

bool RoomServer::Start() {
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, settings_.bindAddress.c_str()) != 0) {
        kRoomsLog.Error("cannot parse bind address " + settings_.bindAddress);
        return false;
    }
    address.port = settings_.port;
    // enet_host_create can fail without a system call, for instance on a peer count above ENet's
    // limit. Clearing errno keeps an older error out of the log line.
    errno = 0;
    host_ = enet_host_create(&address, settings_.maxConnections, kChannelCount, 0, 0);
    if (!host_) {
        const int error = errno; // left by the failed bind ("Address already in use")
        kRoomsLog.Error("cannot bind UDP " + settings_.bindAddress + ":" + std::to_string(settings_.port) +
                        (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
        return false;
    }
    // One socket carries every room: a burst from one client must not
    // overflow it and cost every other client a retransmission (the kernel
    // caps these at net.core.rmem_max and wmem_max).
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, static_cast<int>(settings_.socketBufferBytes));
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, static_cast<int>(settings_.socketBufferBytes));
    // ENet applies this size in both directions: enet_peer_send also refuses a larger packet,
    // which Enqueue answers by cutting the receiver off.
    host_->maximumPacketSize = settings_.maxMessageBytes;
    host_->maximumWaitingData = settings_.maxWaitingBytes;
    // Port 0 lets the system choose a free port, so the real one is read back for Port().
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    authSecret_ = settings_.ResolveAuthSecret();
    if (settings_.authRequired && authSecret_.empty())
        kRoomsLog.Warning("authentication is required but no secret is available yet; clients are refused "
                          "until auth_secret, auth_secret_file or <data>/auth_secret provides one");
    if (!settings_.authRequired) kRoomsLog.Warning("authentication is off; nicknames alone are accepted");
    return true;
}

void RoomServer::Run(const std::atomic<bool>& stop) {
    while (!stop.load()) ServiceOnce(10);
    // Disconnecting drops what was queued for a peer and only queues the notice; the flush below
    // sends it. No acknowledgement is awaited, and the sessions stay until the destructor.
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer* peer = &host_->peers[i];
        if (peer->state == ENET_PEER_STATE_CONNECTED)
            enet_peer_disconnect(peer, static_cast<enet_uint32>(RefuseCode::ServerShutdown));
    }
    enet_host_flush(host_);
}

void RoomServer::ServiceOnce(std::uint32_t timeoutMs) {
    ENetEvent event;
    // Acknowledgements wake no one, so a backlogged peer's queue is topped
    // up only between passes: keep them short while anyone waits.
    if (!backlogged_.empty()) timeoutMs = std::min<std::uint32_t>(timeoutMs, 1);
    // Only this call waits. The check at the end of the loop takes events ENet has already
    // gathered, and a result of zero or an error goes straight to the chores.
    int result = enet_host_service(host_, &event, timeoutMs);
    while (result > 0) {
        // Budgets and the log throttle read now_, which would be stale after the wait or a long
        // handler.
        now_ = Clock::now();
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: OnConnect(event.peer); break;
        case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event.peer); break;
        case ENET_EVENT_TYPE_RECEIVE:
            OnReceive(event.peer, event.packet);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_NONE: break;
        }
        ProcessCutOffs();
        result = enet_host_check_events(host_, &event);
    }
    // The sweep and the drain can both cut clients off, so pending cut-offs are processed again,
    // before the room lists are built. The flush then sends what all these steps queued without
    // waiting for the next pass.
    now_ = Clock::now();
    SweepPending();
    DrainBacklogs();
    ProcessCutOffs();
    BroadcastRoomLists();
    enet_host_flush(host_);
    RefreshGauges();
}

void RoomServer::RefreshGauges() {
    // Counting walks every peer slot and every room, too much to repeat on each pass.
    if (now_ - lastGauges_ < std::chrono::milliseconds(250)) return;
    lastGauges_ = now_;
    std::uint64_t peers = 0, largestQueue = 0, players = 0;
    for (std::size_t i = 0; i < host_->peerCount; ++i)
        if (const ClientSession* s = ClientSession::Of(&host_->peers[i])) {
            ++peers;
            // Unsent, in-flight and held bytes add up: 20000 + 8000 + 50000 gives 78000.
            // queuedBytes would overstate the first two, because it only grows until MeasureQueue
            // recounts it.
            largestQueue =
                std::max<std::uint64_t>(largestQueue, s->unsentBytes + s->peer->reliableDataInTransit + s->heldBytes);
        }
    for (const auto& [name, room] : rooms_) players += room->Members().size();
    stats_.connectedPeers.store(peers, std::memory_order_relaxed);
    stats_.rooms.store(rooms_.size(), std::memory_order_relaxed);
    stats_.players.store(players, std::memory_order_relaxed);
    stats_.largestSendQueue.store(largestQueue, std::memory_order_relaxed);
}

void RoomServer::OnDisconnect(ENetPeer* peer) {
    ClientSession* s = ClientSession::Of(peer);
    if (!s) return;
    // Whatever holds a raw pointer to s must let go before the delete: the room here, backlogged_
    // through DropHeld, and pendingCutOffs_ below, which ProcessCutOffs would otherwise follow
    // into freed memory.
    LeaveCurrentRoom(*s);
    DropHeld(*s);
    budgets_.Keep(*s, now_);
    std::erase(pendingCutOffs_, s);
    // Addresses with no connection left are removed, so the map does not grow with every address
    // ever seen: a count of 2 becomes 1 and stays, a count of 1 becomes 0 and goes.
    if (const auto it = connectionsPerAddress_.find(peer->address.host); it != connectionsPerAddress_.end())
        if (--it->second == 0) connectionsPerAddress_.erase(it);
    LogAbout(*s, LogLevel::Info, "disconnected", s->Describe() + " disconnected");
    delete s;
    // ENet reuses the peer slot, and the destructor deletes whatever session a slot still points
    // to.
    peer->data = nullptr;
}

void RoomServer::OnReceive(ENetPeer* peer, ENetPacket* packet) {
    ClientSession* s = ClientSession::Of(peer);
    stats_.Add(stats_.messagesIn, 1);
    stats_.Add(stats_.bytesIn, packet->dataLength);
    // A client being cut off can still have packets arriving; they count in the statistics but
    // cause no further work.
    if (!s || s->closing) return;
    // Charged before decoding, so a client over its byte budget costs no parsing.
    if (!s->byteLimit.TryTake(now_, static_cast<double>(packet->dataLength))) {
        CutOff(*s, RefuseCode::LimitExceeded,
               "sent more than byte_rate " + std::to_string(static_cast<long long>(settings_.byteRate)) + " bytes/s");
        return;
    }
    DecodeResult decoded = MessageCodec::Decode({packet->data, packet->dataLength});
    if (!decoded.message) {
        // A malformed message costs one from the call budget and then one from the dropped budget;
        // if the first is empty, the client is already cut off and the second is not touched.
        if (!TakeRequest(*s, "malformed messages")) return;
        Drop(*s, "malformed messages",
             [&] { return "dropped a malformed message from " + s->Describe() + ": " + decoded.error; });
        return;
    }
    if (!ChargeRequest(*s, *decoded.message)) return;
    // A view into ENet's packet, valid only while Handle runs: ServiceOnce destroys the packet
    // right after this method returns.
    currentPacket_ = {packet->data, packet->dataLength};
    Handle(*s, *decoded.message);
    currentPacket_ = {};
}

bool RoomServer::ChargeRequest(ClientSession& s, const Message& message) {
    // Calls, instantiations and streams have budgets of their own.
    if (std::holds_alternative<SendRpc>(message) || std::holds_alternative<SendInstantiate>(message) ||
        std::holds_alternative<SendStream>(message))
        return true;
    if (!TakeRequest(s, MessageCodec::TypeName(message.index()))) return false;
    // A RoomRequest or LeaveRoom thus pays twice, once from each budget, while a SetNickname pays
    // only the first.
    if (!std::holds_alternative<RoomRequest>(message) && !std::holds_alternative<LeaveRoom>(message)) return true;
    if (s.roomRequestLimit.TryTake(now_)) return true;
    CutOff(s, RefuseCode::LimitExceeded,
           "room joins and leaves above room_request_rate " + std::to_string(settings_.roomRequestRate) + "/s");
    return false;
}

void RoomServer::Handle(ClientSession& s, Message& message) {
    if (!s.welcomed && !std::holds_alternative<Hello>(message)) {
        CutOff(s, RefuseCode::Malformed,
               std::string("sent ") + MessageCodec::TypeName(message.index()) + " before its hello");
        return;
    }
    std::visit(
        [&](auto& m) {
            using T = std::decay_t<decltype(m)>;
            // The branch is picked at compile time by exact type. A new client request without a
            // branch here still compiles, but lands in the last one and is dropped as server-only.
            if constexpr (std::is_same_v<T, Hello>)
                HandleHello(s, m);
            else if constexpr (std::is_same_v<T, JoinLobby>)
                HandleJoinLobby(s, m);
            else if constexpr (std::is_same_v<T, RoomRequest>)
                HandleRoomRequest(s, m);
            else if constexpr (std::is_same_v<T, LeaveRoom>) {
                // Leaving while in no room gets no answer, though the request has been charged.
                if (s.room) {
                    LeaveCurrentRoom(s);
                    Send(s, LeftRoom{});
                }
            } else if constexpr (std::is_same_v<T, SendRpc>)
                HandleRpc(s, m);
            else if constexpr (std::is_same_v<T, SendInstantiate>)
                HandleInstantiate(s, m);
            else if constexpr (std::is_same_v<T, SendDestroy>)
                HandleDestroy(s, m);
            else if constexpr (std::is_same_v<T, SendStream>)
                HandleStream(s, m);
            else if constexpr (std::is_same_v<T, SendLoadLevel>)
                HandleLoadLevel(s, m);
            else if constexpr (std::is_same_v<T, SetNickname>)
                HandleNickname(s, m);
            else if constexpr (std::is_same_v<T, KickPlayer>)
                HandleKick(s, m);
            else
                Drop(s, "server-only messages", [&] {
                    return "dropped a server-only message " + std::string(MessageCodec::TypeName(message.index())) +
                           " from " + s.Describe();
                });
        },
        message);
}

void RoomServer::HandleHello(ClientSession& s, const Hello& hello) {
    if (s.welcomed) {
        Drop(s, "repeated hellos", [&] { return "dropped a second hello from " + s.Describe(); });
        return;
    }
    if (hello.version != kProtocolVersion) {
        CutOff(s, RefuseCode::ProtocolMismatch,
               "protocol version " + std::to_string(hello.version) + " is not supported");
        return;
    }
    // The id is compared only when the server has one configured.
    if (!settings_.applicationId.empty() && hello.applicationId != settings_.applicationId) {
        CutOff(s, RefuseCode::AuthenticationFailed, "unknown application id");
        return;
    }
    // Lengths are in bytes: a limit of 32 fits 32 ASCII letters but only 16 two-byte UTF-8
    // characters.
    if (hello.nickname.size() > settings_.maxNameLength || hello.userId.size() > settings_.maxNameLength) {
        CutOff(s, RefuseCode::LimitExceeded,
               "nickname or user id longer than " + std::to_string(settings_.maxNameLength) + " bytes");
        return;
    }
    if (!Authenticate(s, hello)) return;
    s.nickname = hello.nickname;
    s.welcomed = true;
    // Picks up the budgets OnDisconnect kept, so that reconnecting does not refill them; it
    // follows Authenticate, which sets the user id.
    budgets_.Restore(s);
    Send(s, Welcome{s.userId, static_cast<std::uint32_t>(settings_.maxMessageBytes)});
    // A player back again and again (a flooder cut off each time) is told of
    // once a minute; anonymous clients (local play) share an address, so each
    // keeps its line.
    if (s.userId.empty())
        kRoomsLog.Info("welcomed " + s.Describe());
    else
        LogAbout(s, LogLevel::Info, "welcomed", "welcomed " + s.Describe());
}

bool RoomServer::Authenticate(ClientSession& s, const Hello& hello) {
    // The backend may write the shared secret after this service started.
    if (settings_.authRequired && authSecret_.empty()) authSecret_ = settings_.ResolveAuthSecret();
    // Wall-clock time is passed because now_ comes from a steady clock, which has no relation to
    // calendar time.
    TokenAdmission admission = TokenAdmission::Check(hello, settings_, authSecret_, std::time(nullptr));
    if (!admission.Admitted()) {
        CutOff(s, RefuseCode::AuthenticationFailed, admission.refusal);
        return false;
    }
    // The id is taken from the admission result, not straight from the hello.
    s.userId = std::move(admission.userId);
    return true;
}

bool RoomServer::InRoom(ClientSession& s, const char* what) {
    if (s.room) return true;
    // All such acts share one kind, so together they get one throttled log line. The result is
    // false even if the client stays connected, and the caller must stop there.
    Drop(s, "acts outside a room",
         [&] { return std::string("dropped ") + what + " from " + s.Describe() + ": not in a room"; });
    return false;
}

} // namespace Net
