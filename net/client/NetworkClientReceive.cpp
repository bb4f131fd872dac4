// What the server sends, turned into client state and callbacks. Packets
// are queued when they arrive and applied when Dispatch() reaches them, so
// the game sees state change in the same order as the callbacks.
#include <algorithm>

#include "net/client/NetworkClient.h"
#include "net/common/Log.h"
#include "net/protocol/MessageCodec.h"

namespace Net {

// Marks the link as up before the Hello goes out, because OnTransportDisconnected() reads linkUp_
// to tell a lost connection from one that never came up. A link is not yet a connection: welcomed_
// and the connected callbacks wait for the server's Welcome in Apply().
void NetworkClient::OnTransportConnected() {
    linkUp_ = true;
    Hello hello;
    hello.applicationId = settings_.applicationId;
    hello.nickname = nickname_;
    hello.authType = static_cast<std::uint8_t>(auth_.type);
    hello.userId = auth_.userId;
    hello.authParameters = auth_.parameters;
    SendMessage(hello);
}

// Picks the cause from the most specific source at hand: a Refused message kept by OnPacket(),
// then data when it lies in the RefuseCode range, else the state of the link. With no refusal kept
// and data 0, a link that was up gives ConnectionLost and one that was not gives ConnectFailed.
void NetworkClient::OnTransportDisconnected(std::uint32_t data) {
    DisconnectCause cause = linkUp_ ? DisconnectCause::ConnectionLost : DisconnectCause::ConnectFailed;
    std::string reason = refused_.reason;
    if (refused_.code != RefuseCode::None)
        cause = CauseOf(refused_.code);
    else if (data > 0 && data <= static_cast<std::uint32_t>(RefuseCode::ServerShutdown))
        cause = CauseOf(static_cast<RefuseCode>(data));
    // Cleared once the cause has been chosen from it, so that a later attempt that fails to
    // connect is not taken for a lost connection.
    linkUp_ = false;
    if (!reason.empty()) LogWarning("disconnected by the server: " + reason);
    // Queued behind the packets that arrived earlier, so their callbacks come before the end of
    // the connection. The cause and reason are captured by value because the lambda outlives this
    // call.
    Enqueue([this, cause, reason] { EndConnection(cause, reason); });
}

// Decodes on arrival but leaves the state changes to Apply(). A malformed message costs only
// itself: it is logged and dropped, and the connection stays. Refused is kept here for
// OnTransportDisconnected() and never queued.
void NetworkClient::OnPacket(std::span<const std::uint8_t> bytes) {
    DecodeResult decoded = MessageCodec::Decode(bytes);
    if (!decoded.message) {
        LogWarning("dropped a malformed message from the server: " + decoded.error);
        return;
    }
    // The reason must survive until the disconnect that follows it.
    if (const auto* refused = std::get_if<Refused>(&*decoded.message)) {
        refused_ = *refused;
        return;
    }
    EnqueueMessage(std::move(*decoded.message));
}

// Applies one queued message. State is updated before the matching Notify(), so a listener that
// queries the client from its callback finds the new state.
void NetworkClient::Apply(Message& message) {
    // Room events count only while in a room that is not being left; those still queued after a
    // leave has begun are skipped.
    const bool roomEvent = InRoom() && !leaving_;
    std::visit(
        [&](auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, Welcome>) {
                welcomed_ = true;
                connecting_ = false;
                serverMaxMessageBytes_ = m.maxMessageBytes;
                // An empty id keeps the one sent in Hello. Otherwise the server's id replaces it,
                // and the next Hello carries that one.
                if (!m.userId.empty()) auth_.userId = m.userId;
                Notify([](ClientListener& l) { l.OnConnected(); });
                Notify([](ClientListener& l) { l.OnConnectedToMaster(); });
            } else if constexpr (std::is_same_v<T, LobbyJoined>) {
                inLobby_ = true;
                Notify([](ClientListener& l) { l.OnJoinedLobby(); });
            } else if constexpr (std::is_same_v<T, Net::RoomList>) {
                // The new list replaces the old one whole; nothing is merged.
                roomList_ = std::move(m.rooms);
                Notify([&](ClientListener& l) { l.OnRoomListUpdate(roomList_); });
            } else if constexpr (std::is_same_v<T, JoinedRoom>) {
                ApplyJoined(m);
            } else if constexpr (std::is_same_v<T, JoinFailed>) {
                joining_ = false;
                // Only a plain Create reports through OnCreateRoomFailed; a failed JoinOrCreate
                // counts as a failed join.
                if (m.mode == JoinMode::Create)
                    Notify([&](ClientListener& l) { l.OnCreateRoomFailed(m.code, m.message); });
                else
                    Notify([&](ClientListener& l) { l.OnJoinRoomFailed(m.code, m.message); });
            } else if constexpr (std::is_same_v<T, LeftRoom>) {
                // Tests InRoom() and not roomEvent, since this message must still get through
                // while leaving_ is set. With no room to leave it raises no callbacks.
                if (!InRoom()) return;
                ClearRoom();
                Notify([](ClientListener& l) { l.OnLeftRoom(); });
                // The client is back where Welcome had put it, so listeners get the same callback
                // as then.
                Notify([](ClientListener& l) { l.OnConnectedToMaster(); });
            } else if constexpr (std::is_same_v<T, PlayerEntered>) {
                if (!roomEvent) return;
                // isLocal is fixed to false because the local player comes in with the member list
                // in ApplyJoined().
                Player p{m.player.actor, m.player.nickname, m.player.userId, false, m.player.actor == master_};
                players_[p.actor] = p;
                Notify([&](ClientListener& l) { l.OnPlayerEnteredRoom(p); });
            } else if constexpr (std::is_same_v<T, PlayerLeft>) {
                if (roomEvent) ApplyPlayerLeft(m.actor);
            } else if constexpr (std::is_same_v<T, MasterSwitched>) {
                if (roomEvent) ApplyMasterSwitched(m.master);
            } else if constexpr (std::is_same_v<T, RelayRpc>) {
                if (roomEvent) ApplyRpc(m);
            } else if constexpr (std::is_same_v<T, RelayInstantiate>) {
                if (roomEvent) ApplyInstantiate(m);
            } else if constexpr (std::is_same_v<T, RelayDestroy>) {
                if (roomEvent) DestroyObject(m.view);
            } else if constexpr (std::is_same_v<T, RelayStream>) {
                if (roomEvent) ApplyStream(m);
            } else if constexpr (std::is_same_v<T, RelayLoadLevel>) {
                if (roomEvent && syncScene_) RunLevelLoad(m.scene);
            } else if constexpr (std::is_same_v<T, RelayNickname>) {
                if (!roomEvent) return;
                // A rename raises no callback, and one for an unknown actor is ignored.
                if (auto it = players_.find(m.actor); it != players_.end()) it->second.nickname = m.nickname;
            } else {
                // Reached by each type without a branch above, so a new server message needs its
                // own branch or it ends up here.
                LogWarning(std::string("dropped a client-only message from the server: ") +
                           MessageCodec::TypeName(message.index()));
            }
        },
        message);
}

// Rebuilds the room state from one message. localActor_ and master_ must be set before the player
// loop, which compares against them: with local actor 3 and master 1, actor 3 becomes isLocal and
// actor 1 isMaster.
void NetworkClient::ApplyJoined(JoinedRoom& m) {
    joining_ = false;
    inLobby_ = false;
    room_ = CurrentRoom{m.name, m.maxPlayers, std::move(m.properties)};
    localActor_ = m.localActor;
    master_ = m.master;
    players_.clear();
    for (const PlayerInfo& p : m.players)
        players_[p.actor] = Player{p.actor, p.nickname, p.userId, p.actor == localActor_, p.actor == master_};
    nextViewSlot_ = 1;
    // Comes after the local actor and master are known, since scene views are marked as ours only
    // when this client is the master.
    RefreshSceneOwnership();
    // The creator gets both callbacks, OnCreatedRoom first.
    if (m.created) Notify([](ClientListener& l) { l.OnCreatedRoom(); });
    // A listener can change the room state in here, hence the InRoom() test before the level load.
    Notify([](ClientListener& l) { l.OnJoinedRoom(); });
    // Follow the master's scene; what the room replays next waits in the
    // paused queue until that scene is up.
    if (syncScene_ && m.scene >= 0 && !IsMasterClient() && InRoom()) RunLevelLoad(m.scene);
}

// Destroys the leaver's objects, then removes the player, then tells the listeners. Destroy
// handlers can thus still look the leaver up, while OnPlayerLeftRoom finds it gone from players_.
void NetworkClient::ApplyPlayerLeft(ActorNumber actor) {
    const auto it = players_.find(actor);
    if (it == players_.end()) return;
    // The leaver's objects go with it: the server drops them from its cache
    // and sends no destroy for each, which for a member owning thousands
    // would flood every queue in the room.
    std::vector<ViewId> owned;
    // Roots are gathered first because DestroyObject() erases from objects_, which must not happen
    // while this loop walks it.
    for (const auto& [root, views] : objects_)
        if (ViewOwner(root) == actor) owned.push_back(root);
    for (const ViewId root : owned) DestroyObject(root);
    // Copied before the erase, which would leave nothing for the callback to refer to.
    const Player gone = it->second;
    players_.erase(it);
    Notify([&](ClientListener& l) { l.OnPlayerLeftRoom(gone); });
}

// The new master takes effect even when it is not in players_. Only the callback is skipped then,
// as there is no Player to hand over.
void NetworkClient::ApplyMasterSwitched(ActorNumber master) {
    master_ = master;
    for (auto& [actor, p] : players_) p.isMaster = actor == master;
    RefreshSceneOwnership();
    const auto p = PlayerByActor(master);
    if (!p) {
        LogWarning("master switched to unknown actor " + std::to_string(master));
        return;
    }
    Notify([&](ClientListener& l) { l.OnMasterClientSwitched(*p); });
}

// Scene views follow the master, so their flag is set again on each join and master switch. Views
// of instantiated objects are left as they were created.
void NetworkClient::RefreshSceneOwnership() {
    for (auto& [id, view] : views_)
        if (view->IsSceneView()) view->SetMine(IsMasterClient());
}

// A call for a view that does not exist is dropped, not held back, so an RPC must come after the
// instantiation of its view.
void NetworkClient::ApplyRpc(const RelayRpc& m) {
    NetworkView* view = View(m.view);
    if (!view) {
        LogWarning("RPC '" + m.method + "' from actor " + std::to_string(m.sender) + " for unknown view " +
                   std::to_string(m.view) + " dropped");
        return;
    }
    // The result can be ignored: InvokeRpc() logs an unbound name itself.
    view->InvokeRpc(m.method, m.args, RpcInfo{m.sender, m.view});
}

// Takes the message as non-const so that path, views and data are moved into info and not copied;
// m is spent afterwards.
void NetworkClient::ApplyInstantiate(RelayInstantiate& m) {
    InstantiationInfo info;
    info.path = std::move(m.object.path);
    info.position = m.object.position;
    info.rotation = m.object.rotation;
    info.group = m.object.group;
    info.views = std::move(m.object.views);
    info.owner = m.owner;
    info.isMine = m.owner == localActor_;
    info.data = std::move(m.object.data);
    CreateObject(std::move(info));
}

// Checks the ids, creates the views, records the object, runs the factory, and only then notifies
// the views. The factory can bind handlers to the views, so notifying earlier would miss them.
void NetworkClient::CreateObject(InstantiationInfo info) {
    // One id in use refuses the whole object before anything is stored: for views 5 and 6 with 6
    // taken, 5 is not added either.
    const bool clash = std::any_of(info.views.begin(), info.views.end(), [&](ViewId v) { return views_.contains(v); });
    if (info.views.empty() || clash) {
        LogWarning("instantiation of '" + info.path + "' dropped: its view ids are empty or already in use");
        return;
    }
    // Views first, with their owner, so the object's creation hooks see it.
    for (const ViewId v : info.views) views_[v] = std::make_unique<NetworkView>(v, info.owner, info.isMine);
    // Keyed by the first view, the root id by which DestroyObject() finds the object again.
    objects_[info.views.front()] = info.views;
    if (factory_)
        factory_(info);
    else
        LogWarning("no instantiation factory set; '" + info.path + "' has views but no object");
    // Each view is looked up again, because the factory or an earlier handler may have removed it.
    for (const ViewId v : info.views)
        if (auto it = views_.find(v); it != views_.end()) it->second->NotifyInstantiated(info);
}

void NetworkClient::DestroyObject(ViewId root) {
    const auto it = objects_.find(root);
    if (it == objects_.end()) {
        LogWarning("destroy of unknown object " + std::to_string(root) + " ignored");
        return;
    }
    // Taken out of objects_ before the handler runs, so a nested destroy of the same root stops at
    // the lookup above and does not call the handler twice. The views themselves still exist while
    // the handler runs.
    const std::vector<ViewId> views = std::move(it->second);
    objects_.erase(it);
    if (destroyHandler_) destroyHandler_(views);
    for (const ViewId v : views)
        if (auto vit = views_.find(v); vit != views_.end()) {
            // The view leaves views_ but stays alive in retired_, so an RPC handler that destroys
            // its own object does not free the function it is running in.
            retired_.push_back(std::move(vit->second));
            views_.erase(vit);
        }
}

// Streams repeat at the send rate, so a missing view is logged once per id and later ones are
// dropped silently while the id is remembered.
void NetworkClient::ApplyStream(const RelayStream& m) {
    NetworkView* view = View(m.view);
    if (!view) {
        if (std::find(unknownStreamViews_.begin(), unknownStreamViews_.end(), m.view) == unknownStreamViews_.end()) {
            unknownStreamViews_.push_back(m.view);
            LogWarning("stream for unknown view " + std::to_string(m.view) + " dropped");
        }
        return;
    }
    view->ReadStream(m.values, RpcInfo{m.sender, m.view});
}

} // namespace Net
