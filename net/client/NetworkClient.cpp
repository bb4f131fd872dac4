// Connection, matchmaking and offline mode of the client.
#include "net/client/NetworkClient.h"

#include <chrono>
#include <thread>

#include <algorithm>
#include <mutex>

#include "net/common/Log.h"
#include "net/protocol/MessageCodec.h"

namespace Net {
namespace {
// The flag is shared by the whole process, so several clients initialise ENet once. A failure is
// only logged; construction goes on.
void InitialiseEnetOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (enet_initialize() != 0) LogError("ENet failed to initialise");
    });
}
constexpr const char* kOfflineRoomDefault = "offline room";
} // namespace

NetworkClient::NetworkClient(ClientSettings settings) : settings_(std::move(settings)) { InitialiseEnetOnce(); }

NetworkClient::~NetworkClient() { connection_.Close(); }

void NetworkClient::Notify(const std::function<void(ClientListener&)>& call) {
    // A callback may add or remove listeners; walk a copy and skip the removed.
    const auto snapshot = listeners_;
    // Listeners added during the call wait for the next one. A removed listener's pointer is only
    // compared, not dereferenced, so a callback may remove and delete another listener.
    for (ClientListener* l : snapshot)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) call(*l);
}

void NetworkClient::AddListener(ClientListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

// Listeners are not owned: one must be removed before it is destroyed. Removing an unknown one
// does nothing.
void NetworkClient::RemoveListener(ClientListener* listener) { std::erase(listeners_, listener); }

void NetworkClient::DispatchFrame() {
    Service();
    Dispatch();
}

void NetworkClient::WaitAndDispatch(std::uint32_t waitMs) {
    // No socket, no traffic to wake it: a caller looping on this must not spin.
    if (offline_ || !connection_.IsOpen()) std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    // Without a socket the sleep above has used up the wait, and the poll inside returns at once.
    ServiceWaiting(waitMs);
    Dispatch();
}

void NetworkClient::Service() { ServiceWaiting(0); }

void NetworkClient::ServiceWaiting(std::uint32_t waitMs) {
    if (offline_) return;
    connection_.Poll({[this] { OnTransportConnected(); }, [this](std::uint32_t d) { OnTransportDisconnected(d); },
                      [this](std::span<const std::uint8_t> b) { OnPacket(b); }},
                     waitMs);
    // Streams go out after the poll, so they reflect the connection state it left behind. The
    // flush then sends them together with whatever the game queued since the last service, instead
    // of leaving it all for the next poll.
    SendStreams();
    connection_.Flush();
}

void NetworkClient::Dispatch() {
    // queueRunning_ is read again before each event, so a level load that pauses the queue holds
    // back the very next event.
    while (queueRunning_ && queueHead_ < queue_.size()) {
        // Moved out first: the event may queue more, or end the connection
        // and clear the queue.
        QueuedEvent event = std::move(queue_[queueHead_++]);
        if (event.message)
            Apply(*event.message);
        else
            event.call();
    }
    if (queueHead_ == queue_.size())
        ClearQueue();
    else if (queueHead_ > 64 && queueHead_ * 2 > queue_.size()) {
        // Paused midway with much dispatched: drop the dispatched part.
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(queueHead_));
        // With 70 of 100 events dispatched, the 70 are erased and the other 30 start at index 0
        // again. With 70 of 200 nothing moves yet, which keeps the cost of shifting the vector
        // low.
        queueHead_ = 0;
    }
    // Views destroyed by a callback are freed only now, since one of their own handlers may have
    // been running when they were removed.
    retired_.clear();
}

// An empty or unconfigured region falls back to the plain server address without a warning,
// whereas ConnectToRegion fails for an unknown name.
bool NetworkClient::ConnectUsingSettings() {
    if (!settings_.region.empty() && settings_.regions.contains(settings_.region))
        return Connect(settings_.regions.at(settings_.region));
    return Connect(settings_.server);
}

bool NetworkClient::ConnectToRegion(const std::string& region) {
    const auto it = settings_.regions.find(region);
    if (it == settings_.regions.end()) {
        LogWarning("no server configured for region '" + region + "'");
        return false;
    }
    return Connect(it->second);
}

// True means the attempt has started. Being welcomed comes later, through Service and Dispatch.
bool NetworkClient::Connect(const Endpoint& endpoint) {
    if (offline_) {
        LogWarning("connect ignored: the client is in offline mode");
        return false;
    }
    if (connecting_ || welcomed_) return false;
    std::string error;
    if (!connection_.Open(endpoint, settings_.maxMessageBytes, settings_.connectTimeoutMs, error)) {
        LogWarning("connect to " + endpoint.host + ":" + std::to_string(endpoint.port) + " failed: " + error);
        // The failure is queued rather than reported here, so the caller gets its false first and
        // listeners hear of it in a dispatch.
        Enqueue([this] { Notify([](ClientListener& l) { l.OnDisconnected(DisconnectCause::ConnectFailed, ""); }); });
        return false;
    }
    connecting_ = true;
    // Each attempt starts without the refusal remembered from an earlier one.
    refused_ = {};
    return true;
}

void NetworkClient::Disconnect() {
    if (offline_) {
        SetOfflineMode(false);
        return;
    }
    if (!connecting_ && !welcomed_) return;
    // Close destroys the host, so no disconnect event will follow; the state must be ended by hand
    // right after it.
    connection_.Close();
    EndConnection(DisconnectCause::DisconnectByClient, "");
}

void NetworkClient::ClearQueue() {
    queue_.clear();
    queueHead_ = 0;
}

bool NetworkClient::IsConnected() const { return offline_ || welcomed_; }

// All state is reset before any listener is called, so OnDisconnected may start a new connection.
// Clearing the queue drops undelivered events of the old connection.
void NetworkClient::EndConnection(DisconnectCause cause, const std::string& reason) {
    // Must be read before ClearRoom, which empties room_ and makes InRoom() false.
    const bool wasInRoom = InRoom();
    connecting_ = linkUp_ = welcomed_ = joining_ = leaving_ = inLobby_ = false;
    ClearQueue();
    if (wasInRoom) ClearRoom();
    Notify([&](ClientListener& l) { l.OnDisconnected(cause, reason); });
    // A lost room is a left room, whatever ended the connection.
    if (wasInRoom) Notify([](ClientListener& l) { l.OnLeftRoom(); });
}

// Asking for the current mode succeeds without callbacks. Otherwise listeners are called directly
// from here, not through the queue.
bool NetworkClient::SetOfflineMode(bool offline) {
    if (offline == offline_) return true;
    if (offline) {
        if (connecting_ || welcomed_) {
            LogWarning("offline mode can only be switched on while disconnected");
            return false;
        }
        offline_ = true;
        Notify([](ClientListener& l) { l.OnConnectedToMaster(); });
        return true;
    }
    // Here OnLeftRoom comes before OnDisconnected, the reverse of EndConnection. offline_ is
    // already false by then, so a listener may connect online.
    const bool wasInRoom = InRoom();
    if (wasInRoom) ClearRoom();
    offline_ = false;
    if (wasInRoom) Notify([](ClientListener& l) { l.OnLeftRoom(); });
    Notify([](ClientListener& l) { l.OnDisconnected(DisconnectCause::OfflineModeEnded, ""); });
    return true;
}

void NetworkClient::SetNickname(const std::string& nickname) {
    nickname_ = nickname;
    if (auto it = players_.find(localActor_); it != players_.end()) it->second.nickname = nickname;
    // Net:: selects the message type; the bare name would mean this method. Before the welcome the
    // name is only stored.
    if (welcomed_) SendMessage(Net::SetNickname{nickname});
}

// True means ENet accepted the packet, not that the server received it.
bool NetworkClient::SendMessage(const Message& message, std::uint8_t channel) {
    std::vector<std::uint8_t>& bytes = sendBuffer_;
    MessageCodec::EncodeInto(message, bytes);
    // The server's limit holds for the relayed form, which may be a little
    // larger; past it ENet would retry the message forever and stall the
    // channel behind it.
    std::size_t limit = settings_.maxMessageBytes;
    // The test also keeps the unsigned subtraction from wrapping, and skips the server's limit
    // while it is still 0. With 65536 set here and 4096 from the server, the limit becomes 4096
    // less the relay overhead.
    if (serverMaxMessageBytes_ > kRelayOverheadBytes)
        limit = std::min(limit, serverMaxMessageBytes_ - kRelayOverheadBytes);
    if (bytes.size() > limit) {
        LogError(std::string(MessageCodec::TypeName(message.index())) + " of " + std::to_string(bytes.size()) +
                 " bytes exceeds max_message_bytes (" + std::to_string(limit) + " here); not sent");
        return false;
    }
    // Only the reliable channel is resent on loss; stream packets may go missing.
    return connection_.Send(bytes, channel, channel == kReliableChannel);
}

bool NetworkClient::JoinLobby(const std::string& lobby) {
    if (offline_ || !welcomed_) {
        LogWarning("join lobby ignored: not connected to a server");
        return false;
    }
    return SendMessage(Net::JoinLobby{lobby});
}

bool NetworkClient::JoinRoom(const std::string& name, const std::string& passwordDigest) {
    return RequestRoom(JoinMode::Join, name, {}, passwordDigest);
}

bool NetworkClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    return RequestRoom(JoinMode::Create, name, options, {});
}

bool NetworkClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& options,
                                     const std::string& passwordDigest) {
    return RequestRoom(JoinMode::JoinOrCreate, name, options, passwordDigest);
}

// The shared path of the three room calls. True online means the request was sent; the room exists
// only once the answer is applied.
bool NetworkClient::RequestRoom(JoinMode mode, const std::string& name, const RoomOptions& options,
                                const std::string& digest) {
    if (InRoom() || joining_) {
        LogWarning("room request for '" + name + "' ignored: already in or joining a room");
        return false;
    }
    // Offline, the mode and digest play no part: even a plain join creates the room.
    if (offline_) {
        EnterOfflineRoom(name, options);
        return true;
    }
    if (!welcomed_) {
        LogWarning("room request for '" + name + "' ignored: not connected");
        return false;
    }
    // A failed send leaves joining_ false, so the game can try again at once.
    joining_ = SendMessage(RoomRequest{mode, name, digest, options});
    return joining_;
}

// The local player is actor 1 and also the master, so IsMasterClient() holds and master-only calls
// work offline. Both callbacks run before the room request returns.
void NetworkClient::EnterOfflineRoom(const std::string& name, const RoomOptions& options) {
    room_ = CurrentRoom{name.empty() ? kOfflineRoomDefault : name, 1, options.customProperties};
    localActor_ = master_ = 1;
    players_[1] = Player{1, nickname_, auth_.userId, true, true};
    Notify([](ClientListener& l) { l.OnCreatedRoom(); });
    Notify([](ClientListener& l) { l.OnJoinedRoom(); });
}

// Offline the room is gone on return. Online this only asks: InRoom() stays true until the room is
// cleared, while leaving_ already blocks new RPCs, instantiations and streams.
bool NetworkClient::LeaveRoom() {
    if (!InRoom()) return false;
    if (offline_) {
        ClearRoom();
        Notify([](ClientListener& l) { l.OnLeftRoom(); });
        Notify([](ClientListener& l) { l.OnConnectedToMaster(); });
        return true;
    }
    // Room traffic still on its way is dropped from here on.
    leaving_ = true;
    return SendMessage(Net::LeaveRoom{});
}

void NetworkClient::ClearRoom() {
    // The handlers run first, over all objects, while the views can still be looked up by id.
    for (const auto& [root, views] : objects_)
        if (destroyHandler_) destroyHandler_(views);
    for (const auto& [root, views] : objects_)
        for (const ViewId v : views)
            if (auto it = views_.find(v); it != views_.end()) {
                // Retired rather than freed, because this may run inside a call made by one of
                // these views. Views not listed in objects_ stay registered.
                retired_.push_back(std::move(it->second));
                views_.erase(it);
            }
    objects_.clear();
    room_.reset();
    players_.clear();
    localActor_ = master_ = kNoActor;
    // View ids are built from the actor number, so the slots can start over for the next room.
    nextViewSlot_ = 1;
    requestedScene_ = -1;
    leaving_ = false;
}

// True means the request was sent, not that the player is gone.
bool NetworkClient::KickPlayer(ActorNumber actor) {
    if (offline_ || !InRoom()) return false; // the server decides who may kick whom
    return SendMessage(Net::KickPlayer{actor});
}

// Copies, ordered by actor number because players_ is a sorted map; later changes in the room do
// not show in them.
std::vector<Player> NetworkClient::Players() const {
    std::vector<Player> list;
    for (const auto& [actor, p] : players_) list.push_back(p);
    return list;
}

std::optional<Player> NetworkClient::PlayerByActor(ActorNumber actor) const {
    const auto it = players_.find(actor);
    if (it == players_.end()) return std::nullopt;
    return it->second;
}

} // namespace Net
