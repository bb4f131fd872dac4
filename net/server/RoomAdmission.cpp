// Who may connect and stay: the per-address bound, the share of slots for
// connections that have not said hello, their deadline, and the throttled
// lines about what clients do.
#include <algorithm>

#include "net/common/Log.h"
#include "net/server/RoomServer.h"

namespace Net {
namespace {

std::string AddressText(const ENetAddress& address) {
    char host[64] = "?";
    enet_address_get_host_ip(&address, host, sizeof host);
    return std::string(host) + ":" + std::to_string(address.port);
}

} // namespace

std::string RoomServer::AdmissionRefusal(const ENetAddress& address) {
    const auto it = connectionsPerAddress_.find(address.host);
    if (it != connectionsPerAddress_.end() && it->second >= settings_.maxPeersPerAddress)
        return "too many connections from one address (max_peers_per_address)";
    if (!MakeRoomForPending()) return "too many connections waiting for their hello (max_pending_connections)";
    return {};
}

bool RoomServer::MakeRoomForPending() {
    // Half the slots at least stay for players who have said hello. When the
    // rest are all waiting, the one that has waited longest goes if it has
    // had time for its hello: a player says it within a round trip, so that
    // is a squatter. Otherwise (a burst of connects) the newcomer is refused.
    const std::size_t cap =
        std::min(settings_.maxPendingConnections, std::max<std::size_t>(1, settings_.maxConnections / 2));
    std::size_t waiting = 0;
    ClientSession* oldest = nullptr;
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
        ClientSession* s = ClientSession::Of(&host_->peers[i]);
        if (!s || s->welcomed || s->closing) continue;
        ++waiting;
        if (!oldest || s->connectedAt < oldest->connectedAt) oldest = s;
    }
    if (waiting < cap) return true;
    const auto grace =
        std::min(std::chrono::duration<double>(1.0), std::chrono::duration<double>(settings_.helloTimeout / 2));
    if (!oldest || now_ - oldest->connectedAt < grace) return false;
    CutOff(*oldest, RefuseCode::ServerFull, "no hello yet while max_pending_connections were waiting for theirs");
    return true;
}

void RoomServer::OnConnect(ENetPeer* peer) {
    if (const std::string refusal = AdmissionRefusal(peer->address); !refusal.empty()) {
        // No session: the disconnect event that follows finds nothing to free.
        peer->data = nullptr;
        enet_peer_disconnect(peer, static_cast<enet_uint32>(RefuseCode::ServerFull));
        if (const auto held = logThrottle_.Admit("refused connection", now_))
            kRoomsLog.Warning("refused a connection from " + AddressText(peer->address) + ": " + refusal +
                              (*held ? " (and " + std::to_string(*held) + " more since the last such line)" : ""));
        return;
    }
    auto* session = new ClientSession(peer, nextSessionId_++, settings_);
    session->address = AddressText(peer->address);
    session->connectedAt = now_;
    peer->data = session;
    ++connectionsPerAddress_[peer->address.host];
    LogAbout(*session, LogLevel::Info, "connected", session->Describe() + " connected");
}

void RoomServer::SweepPending() {
    if (now_ - lastSweep_ < std::chrono::milliseconds(100)) return;
    lastSweep_ = now_;
    logThrottle_.Prune(now_);
    budgets_.Prune(now_);
    const auto deadline = std::chrono::duration<double>(settings_.helloTimeout);
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
        ClientSession* s = ClientSession::Of(&host_->peers[i]);
        if (s && !s->welcomed && !s->closing && now_ - s->connectedAt > deadline)
            CutOff(*s, RefuseCode::LimitExceeded, "no hello within hello_timeout");
    }
}

void RoomServer::LogAbout(ClientSession& s, LogLevel level, const std::string& kind, const std::string& text) {
    if (const auto held = logThrottle_.Admit(s.LogKey() + " " + kind, now_)) WriteAbout(level, text, *held);
}

void RoomServer::WriteAbout(LogLevel level, const std::string& text, std::size_t held) {
    kRoomsLog.Write(level,
                    text + (held ? " (and " + std::to_string(held) + " more like it since the last such line)" : ""));
}

bool RoomServer::TakeDropped(ClientSession& s, const char* kind) {
    if (s.droppedLimit.TryTake(now_)) return true;
    CutOff(s, RefuseCode::LimitExceeded,
           std::string(kind) + " and other dropped requests above dropped_rate " +
               std::to_string(static_cast<long long>(settings_.droppedRate)) + "/s");
    return false;
}

} // namespace Net
