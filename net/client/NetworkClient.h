#pragma once
// The multiplayer client: online over ENet, or offline with the same API
// (a one-player room on the device). Single-threaded: call DispatchFrame()
// (or Service() then Dispatch()) at the start of every frame; every
// callback, RPC, stream update and instantiation is delivered from there,
// in arrival order, unless the message queue is paused.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/client/AuthValues.h"
#include "net/client/ClientListener.h"
#include "net/client/ClientSettings.h"
#include "net/client/EnetConnection.h"
#include "net/client/FrameDispatch.h"
#include "net/client/NetworkView.h"
#include "net/client/Player.h"
#include "net/protocol/Messages.h"

namespace Net {

struct CurrentRoom {
    std::string name;
    std::uint8_t maxPlayers = 0;
    Properties properties;
};

// One call the game asked to send, as it asked (offline too, and also when
// the call then runs only here).
struct SentRpc {
    ViewId view = 0;
    std::string method;
    RpcTarget target = RpcTarget::All;
    ActorNumber player = kNoActor; // RpcTarget::Player only
    Values args;
};

class NetworkClient : public FrameDispatch {
public:
    // Creates the game's object for an instantiation. The views already
    // exist with their owner set; bind handlers to them here.
    using InstantiateFactory = std::function<void(const InstantiationInfo&)>;
    // Removes the game's object of a network destroy (root view first).
    using DestroyHandler = std::function<void(const std::vector<ViewId>& views)>;
    // Loads a scene for the room. The queue is paused before the call; the
    // game resumes it once the scene is up (SetMessageQueueRunning(true)).
    using LevelLoader = std::function<void(std::int32_t scene)>;

    explicit NetworkClient(ClientSettings settings = {});
    ~NetworkClient() override;
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    // Frame entry points.
    void DispatchFrame() override;
    void Service(); // socket -> queue, plus stream sends at the send rate
    // A client on a thread of its own (a load driver, a bot) waits up to
    // waitMs for traffic instead of spinning, then dispatches as a frame
    // does; never for a game's frame, which must not block.
    void WaitAndDispatch(std::uint32_t waitMs);
    void Dispatch(); // queue -> callbacks, while the queue runs

    // Connection.
    bool ConnectUsingSettings();
    bool ConnectToRegion(const std::string& region);
    void Disconnect();
    bool IsConnected() const; // welcomed by the server, or offline
    bool IsConnectedAndReady() const { return IsConnected() && !joining_; }
    bool SetOfflineMode(bool offline); // only while disconnected; false when refused
    bool OfflineMode() const { return offline_; }
    void SetAuthValues(AuthValues auth) { auth_ = std::move(auth); }
    const AuthValues& GetAuthValues() const { return auth_; }
    void SetNickname(const std::string& nickname);
    const std::string& Nickname() const { return nickname_; }
    const ClientSettings& Settings() const { return settings_; }
    void SetSendRate(double hz) { settings_.sendRate = hz; }

    // Matchmaking.
    bool JoinLobby(const std::string& lobby);
    bool InLobby() const { return inLobby_; }
    const std::vector<RoomInfo>& RoomList() const { return roomList_; }
    bool JoinRoom(const std::string& name, const std::string& passwordDigest = {});
    bool CreateRoom(const std::string& name, const RoomOptions& options);
    bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options, const std::string& passwordDigest = {});
    bool LeaveRoom();
    bool InRoom() const { return room_.has_value(); }
    const std::optional<CurrentRoom>& Room() const { return room_; }

    // Players.
    std::vector<Player> Players() const;
    std::optional<Player> PlayerByActor(ActorNumber actor) const;
    ActorNumber LocalActor() const { return localActor_; }
    ActorNumber MasterActor() const { return master_; }
    bool IsMasterClient() const { return InRoom() && master_ == localActor_; }
    // The master removes another member from the room; the server refuses
    // it from anyone else and for the sender itself.
    bool KickPlayer(ActorNumber actor);

    // Scenes.
    void SetAutomaticallySyncScene(bool sync) { syncScene_ = sync; }
    void SetLevelLoader(LevelLoader loader) { levelLoader_ = std::move(loader); }
    // The master's load sets the room's scene for everyone in it and for
    // later joiners. Ignored (and logged) on other clients.
    bool LoadLevel(std::int32_t scene);
    void SetMessageQueueRunning(bool running) { queueRunning_ = running; }
    bool IsMessageQueueRunning() const { return queueRunning_; }

    // Objects.
    void SetInstantiateFactory(InstantiateFactory factory) { factory_ = std::move(factory); }
    void SetDestroyHandler(DestroyHandler handler) { destroyHandler_ = std::move(handler); }
    // A scene view with a forced id (1..999); the scene's ids never collide
    // with instantiated ones.
    NetworkView* AddSceneView(ViewId id);
    void RemoveSceneView(ViewId id);
    NetworkView* View(ViewId id);
    std::optional<InstantiationInfo> Instantiate(const std::string& path, Engine::Vector3 position,
                                                 Engine::Quaternion rotation, std::uint8_t group = 0, Values data = {},
                                                 std::size_t viewCount = 1);
    bool Destroy(ViewId view);
    bool Rpc(ViewId view, const std::string& method, RpcTarget target, Values args = {});
    bool RpcToPlayer(ViewId view, const std::string& method, ActorNumber player, Values args = {});

    // Hears every call that passed the room and view checks, before it leaves.
    using RpcSentObserver = std::function<void(const SentRpc&)>;
    void SetRpcSentObserver(RpcSentObserver observer) { rpcSentObserver_ = std::move(observer); }

    // Listeners (kept by address; add the same one once).
    void AddListener(ClientListener* listener);
    void RemoveListener(ClientListener* listener);

private:
    using Clock = std::chrono::steady_clock;

    bool Connect(const Endpoint& endpoint);
    void ServiceWaiting(std::uint32_t waitMs);
    bool SendMessage(const Message& message, std::uint8_t channel = kReliableChannel);
    void Enqueue(std::function<void()> event) { queue_.push_back({std::nullopt, std::move(event)}); }
    void EnqueueMessage(Message message) { queue_.push_back({std::move(message), {}}); }
    void ClearQueue();
    void Notify(const std::function<void(ClientListener&)>& call);
    bool RequestRoom(JoinMode mode, const std::string& name, const RoomOptions& options, const std::string& digest);
    void EnterOfflineRoom(const std::string& name, const RoomOptions& options);
    void ClearRoom();
    void EndConnection(DisconnectCause cause, const std::string& reason);
    void SendStreams();
    void RunLevelLoad(std::int32_t scene);
    bool CanRpc(ViewId view, const std::string& method);
    void RunRpcLocally(ViewId view, const std::string& method, const Values& args);

    // NetworkClientReceive.cpp
    void OnTransportConnected();
    void OnTransportDisconnected(std::uint32_t data);
    void OnPacket(std::span<const std::uint8_t> bytes);
    void Apply(Message& message);
    void ApplyJoined(JoinedRoom& m);
    void ApplyPlayerLeft(ActorNumber actor);
    void ApplyMasterSwitched(ActorNumber master);
    void ApplyRpc(const RelayRpc& m);
    void ApplyInstantiate(RelayInstantiate& m);
    void CreateObject(InstantiationInfo info);
    void DestroyObject(ViewId root);
    void ApplyStream(const RelayStream& m);
    void RefreshSceneOwnership();

    ClientSettings settings_;
    EnetConnection connection_;
    AuthValues auth_;
    std::string nickname_;
    bool offline_ = false;
    bool connecting_ = false;
    bool linkUp_ = false; // ENet handshake done
    bool welcomed_ = false;
    std::size_t serverMaxMessageBytes_ = 0; // from the welcome; 0 until then
    bool joining_ = false;
    bool leaving_ = false;
    bool inLobby_ = false;
    bool syncScene_ = true;
    bool queueRunning_ = true;
    Refused refused_;
    std::vector<RoomInfo> roomList_;
    std::optional<CurrentRoom> room_;
    std::map<ActorNumber, Player> players_;
    ActorNumber localActor_ = kNoActor;
    ActorNumber master_ = kNoActor;
    std::int32_t requestedScene_ = -1;
    ViewId nextViewSlot_ = 1;
    std::map<ViewId, std::unique_ptr<NetworkView>> views_;
    std::map<ViewId, std::vector<ViewId>> objects_;     // root view -> all its views
    std::vector<std::unique_ptr<NetworkView>> retired_; // destroyed during a dispatch, freed after it
    // A message from the server, or another event in the order it came.
    // Messages are kept as they are (no closure to allocate per packet) in
    // a vector whose storage outlives the dispatch that drains it.
    struct QueuedEvent {
        std::optional<Message> message;
        std::function<void()> call;
    };
    std::vector<QueuedEvent> queue_;
    std::size_t queueHead_ = 0;            // the next to dispatch
    std::vector<std::uint8_t> sendBuffer_; // every message is encoded here, then copied into its ENet packet
    std::vector<ClientListener*> listeners_;
    InstantiateFactory factory_;
    DestroyHandler destroyHandler_;
    LevelLoader levelLoader_;
    RpcSentObserver rpcSentObserver_;
    Clock::time_point nextStreamSend_{};
    std::vector<ViewId> unknownStreamViews_; // logged once each
};

} // namespace Net
