#include "net/server/RoomServer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "net/common/Log.h"
#include "net/protocol/MessageCodec.h"
#include "net/server/TokenAdmission.h"

namespace Net {
namespace {

std::string AddressText(const ENetAddress& address) {
    char host[64] = "?";
    enet_address_get_host_ip(&address, host, sizeof host);
    return std::string(host) + ":" + std::to_string(address.port);
}

ClientSession* SessionOf(ENetPeer* peer) { return static_cast<ClientSession*>(peer->data); }

} // namespace

RoomServer::RoomServer(ServerSettings settings) : settings_(std::move(settings)) {}

RoomServer::~RoomServer() {
    if (!host_) return;
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
        delete SessionOf(&host_->peers[i]);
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
    errno = 0;
    host_ = enet_host_create(&address, settings_.maxConnections, kChannelCount, 0, 0);
    if (!host_) {
        const int error = errno; // left by the failed bind ("Address already in use")
        kRoomsLog.Error("cannot bind UDP " + settings_.bindAddress + ":" + std::to_string(settings_.port) +
                        (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
        return false;
    }
    host_->maximumPacketSize = settings_.maxMessageBytes;
    host_->maximumWaitingData = settings_.maxWaitingBytes;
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
    while (!stop.load()) ServiceOnce(20);
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer* peer = &host_->peers[i];
        if (peer->state == ENET_PEER_STATE_CONNECTED)
            enet_peer_disconnect(peer, static_cast<enet_uint32>(RefuseCode::ServerShutdown));
    }
    enet_host_flush(host_);
}

void RoomServer::ServiceOnce(std::uint32_t timeoutMs) {
    ENetEvent event;
    int result = enet_host_service(host_, &event, timeoutMs);
    while (result > 0) {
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
    now_ = Clock::now();
    BroadcastRoomLists();
    enet_host_flush(host_);
}

void RoomServer::OnConnect(ENetPeer* peer) {
    auto* session = new ClientSession(peer, nextSessionId_++, settings_);
    session->address = AddressText(peer->address);
    peer->data = session;
    kRoomsLog.Info(session->Describe() + " connected");
}

void RoomServer::OnDisconnect(ENetPeer* peer) {
    ClientSession* s = SessionOf(peer);
    if (!s) return;
    LeaveCurrentRoom(*s);
    std::erase(pendingCutOffs_, s);
    kRoomsLog.Info(s->Describe() + " disconnected");
    delete s;
    peer->data = nullptr;
}

void RoomServer::OnReceive(ENetPeer* peer, ENetPacket* packet) {
    ClientSession* s = SessionOf(peer);
    if (!s || s->closing) return;
    DecodeResult decoded = MessageCodec::Decode({packet->data, packet->dataLength});
    if (!decoded.message) {
        kRoomsLog.Warning("dropped a malformed message from " + s->Describe() + ": " + decoded.error);
        return;
    }
    currentPacket_ = {packet->data, packet->dataLength};
    Handle(*s, *decoded.message);
    currentPacket_ = {};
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
            if constexpr (std::is_same_v<T, Hello>)
                HandleHello(s, m);
            else if constexpr (std::is_same_v<T, JoinLobby>)
                HandleJoinLobby(s, m);
            else if constexpr (std::is_same_v<T, RoomRequest>)
                HandleRoomRequest(s, m);
            else if constexpr (std::is_same_v<T, LeaveRoom>) {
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
            else
                kRoomsLog.Warning("dropped a server-only message " +
                                  std::string(MessageCodec::TypeName(message.index())) + " from " + s.Describe());
        },
        message);
}

void RoomServer::HandleHello(ClientSession& s, const Hello& hello) {
    if (s.welcomed) {
        kRoomsLog.Warning("dropped a second hello from " + s.Describe());
        return;
    }
    if (hello.version != kProtocolVersion) {
        CutOff(s, RefuseCode::ProtocolMismatch,
               "protocol version " + std::to_string(hello.version) + " is not supported");
        return;
    }
    if (!settings_.applicationId.empty() && hello.applicationId != settings_.applicationId) {
        CutOff(s, RefuseCode::AuthenticationFailed, "unknown application id");
        return;
    }
    if (hello.nickname.size() > settings_.maxNameLength || hello.userId.size() > settings_.maxNameLength) {
        CutOff(s, RefuseCode::LimitExceeded,
               "nickname or user id longer than " + std::to_string(settings_.maxNameLength) + " bytes");
        return;
    }
    if (!Authenticate(s, hello)) return;
    s.nickname = hello.nickname;
    s.welcomed = true;
    Send(s, Welcome{s.userId});
    kRoomsLog.Info("welcomed " + s.Describe());
}

bool RoomServer::Authenticate(ClientSession& s, const Hello& hello) {
    // The backend may write the shared secret after this service started.
    if (settings_.authRequired && authSecret_.empty()) authSecret_ = settings_.ResolveAuthSecret();
    TokenAdmission admission = TokenAdmission::Check(hello, settings_, authSecret_, std::time(nullptr));
    if (!admission.Admitted()) {
        CutOff(s, RefuseCode::AuthenticationFailed, admission.refusal);
        return false;
    }
    s.userId = std::move(admission.userId);
    return true;
}

void RoomServer::Send(ClientSession& s, const Message& message, std::uint8_t channel) {
    const auto bytes = MessageCodec::Encode(message);
    SendToMany({&s}, bytes, channel, channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0);
}

void RoomServer::SendBytes(ClientSession& s, const std::vector<std::uint8_t>& bytes) {
    SendToMany({&s}, bytes, kReliableChannel, ENET_PACKET_FLAG_RELIABLE);
}

void RoomServer::SendToMany(const std::vector<ClientSession*>& receivers, const std::vector<std::uint8_t>& bytes,
                            std::uint8_t channel, enet_uint32 flags) {
    if (receivers.empty()) return;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (!packet) return;
    // Our own reference keeps the packet alive while a receiver cut off
    // mid-loop has its queue (and its reference) dropped by ENet.
    ++packet->referenceCount;
    for (ClientSession* r : receivers) {
        if (r->closing) continue;
        if (enet_peer_send(r->peer, channel, packet) == 0) CheckSendQueue(*r);
    }
    if (--packet->referenceCount == 0) enet_packet_destroy(packet);
}

void RoomServer::SendToRoom(Room& room, const ClientSession* except, const Message& message) {
    std::vector<ClientSession*> receivers;
    for (ClientSession* m : room.Members())
        if (m != except) receivers.push_back(m);
    SendToMany(receivers, MessageCodec::Encode(message), kReliableChannel, ENET_PACKET_FLAG_RELIABLE);
}

void RoomServer::CheckSendQueue(ClientSession& s) {
    // Counting ENet's queue walks a list, so it is sampled, not done per send.
    if (replaying_ || ++s.sendsSinceQueueCheck < 64) return;
    s.sendsSinceQueueCheck = 0;
    const std::size_t queued = enet_list_size(&s.peer->outgoingCommands);
    s.replayAllowance = std::min(s.replayAllowance, queued);
    if (queued > settings_.maxQueuedPackets + s.replayAllowance)
        CutOff(s, RefuseCode::LimitExceeded,
               "send queue of " + std::to_string(queued) + " packets exceeds max_queued_packets");
}

void RoomServer::CutOff(ClientSession& s, RefuseCode code, const std::string& reason) {
    if (s.closing) return;
    kRoomsLog.Warning("cut off " + s.Describe() + ": " + reason);
    s.closing = true;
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

bool RoomServer::InRoom(ClientSession& s, const char* what) {
    if (s.room) return true;
    kRoomsLog.Warning(std::string("dropped ") + what + " from " + s.Describe() + ": not in a room");
    return false;
}

} // namespace Net
