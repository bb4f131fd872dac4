// Views, RPCs, instantiation, streams and level loads of the client.
#include <algorithm>

#include "net/client/NetworkClient.h"
#include "net/common/Log.h"

namespace Net {

// The pointer is borrowed: once the view is removed, it lasts only until the end of the next
// Dispatch.
NetworkView* NetworkClient::View(ViewId id) {
    const auto it = views_.find(id);
    return it == views_.end() ? nullptr : it->second.get();
}

NetworkView* NetworkClient::AddSceneView(ViewId id) {
    if (!IsSceneView(id)) {
        LogError("scene view id " + std::to_string(id) + " is outside 1.." + std::to_string(kViewIdsPerActor - 1));
        return nullptr;
    }
    // Adding an id twice returns the existing view with its handlers intact.
    auto& slot = views_[id];
    if (!slot) slot = std::make_unique<NetworkView>(id, kNoActor, IsMasterClient());
    return slot.get();
}

void NetworkClient::RemoveSceneView(ViewId id) {
    if (!IsSceneView(id)) return;
    if (auto it = views_.find(id); it != views_.end()) {
        retired_.push_back(std::move(it->second));
        views_.erase(it);
    }
}

// Reserves ids, tells the server, then creates the object locally without waiting for an answer. A
// viewCount of 0 counts as 1.
std::optional<InstantiationInfo> NetworkClient::Instantiate(const std::string& path, Engine::Vector3 position,
                                                            Engine::Quaternion rotation, std::uint8_t group,
                                                            Values data, std::size_t viewCount) {
    if (!InRoom() || leaving_) {
        LogWarning("instantiate of '" + path + "' ignored: not in a room");
        return std::nullopt;
    }
    InstantiationInfo info{path, position, rotation, group, {}, localActor_, true, std::move(data)};
    // Each actor has its own block of ids, so clients can pick them without asking the server.
    // With 1000 ids per actor, actor 2 starts at base 2000 and its first two views become 2001 and
    // 2002; slot 999 is the last.
    const ViewId base = static_cast<ViewId>(localActor_) * kViewIdsPerActor;
    while (info.views.size() < std::max<std::size_t>(viewCount, 1)) {
        if (nextViewSlot_ >= kViewIdsPerActor) {
            LogError("instantiate of '" + path + "' failed: this client has used all its view ids in the room");
            return std::nullopt;
        }
        const ViewId id = base + nextViewSlot_++;
        // An id already taken is skipped, and its slot stays used up.
        if (!views_.contains(id)) info.views.push_back(id);
    }
    // Sent before anything is created, so a message that is too large or cannot be sent leaves no
    // object that exists only here.
    if (!offline_ && !SendMessage(SendInstantiate{path, position, rotation, group, info.views, info.data}))
        return std::nullopt;
    CreateObject(info);
    return info;
}

bool NetworkClient::Destroy(ViewId view) {
    // Any view of an object may be named, not just its root; the search finds the object whose
    // list holds it.
    const auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) {
        return std::find(o.second.begin(), o.second.end(), view) != o.second.end();
    });
    if (!InRoom() || it == objects_.end()) {
        LogWarning("destroy of view " + std::to_string(view) + " ignored: no such networked object");
        return false;
    }
    const ViewId root = it->first;
    // The owner follows from the id of the root view, whichever view the caller passed.
    if (ViewOwner(root) != localActor_ && !IsMasterClient()) {
        LogWarning("destroy of view " + std::to_string(root) + " refused: neither its owner nor the master");
        return false;
    }
    if (!offline_) SendMessage(SendDestroy{root});
    DestroyObject(root);
    return true;
}

// Checked before the observer runs, so it does not hear of calls refused here.
bool NetworkClient::CanRpc(ViewId view, const std::string& method) {
    if (!InRoom() || leaving_) {
        LogWarning("RPC '" + method + "' ignored: not in a room");
        return false;
    }
    if (!View(view)) {
        LogWarning("RPC '" + method + "' ignored: no view " + std::to_string(view));
        return false;
    }
    return true;
}

// The view is looked up afresh, since the observer called in between may have removed it.
void NetworkClient::RunRpcLocally(ViewId view, const std::string& method, const Values& args) {
    if (NetworkView* v = View(view)) v->InvokeRpc(method, args, RpcInfo{localActor_, view});
}

bool NetworkClient::Rpc(ViewId view, const std::string& method, RpcTarget target, Values args) {
    if (target == RpcTarget::Player) {
        LogWarning("RPC '" + method + "' to one player needs RpcToPlayer");
        return false;
    }
    if (!CanRpc(view, method)) return false;
    // The observer gets its own copy of the arguments, because they are moved into the message
    // further down.
    if (rpcSentObserver_) rpcSentObserver_(SentRpc{view, method, target, kNoActor, args});
    // A master calling MasterClient reaches only itself, so toSelf is true, toOthers is false and
    // nothing is sent. Offline, an "all" call runs here alone, and a target that excludes the
    // sender runs nowhere yet still returns true.
    const bool toSelf = target == RpcTarget::All || target == RpcTarget::AllBuffered ||
                        (target == RpcTarget::MasterClient && IsMasterClient());
    const bool toOthers = !offline_ && !(target == RpcTarget::MasterClient && IsMasterClient());
    if (!toOthers) {
        if (toSelf) RunRpcLocally(view, method, args);
        return true;
    }
    // The arguments move into the message (no copy per call) and the local
    // copy of an "all" call reads them from there.
    const SendRpc message{target, kNoActor, view, method, std::move(args)};
    // Send first: if it fails, the local call is skipped too, so this client does not run an "all"
    // call the others never get.
    if (!SendMessage(message)) return false;
    if (toSelf) RunRpcLocally(view, method, message.args);
    return true;
}

bool NetworkClient::RpcToPlayer(ViewId view, const std::string& method, ActorNumber player, Values args) {
    if (!CanRpc(view, method)) return false;
    if (rpcSentObserver_) rpcSentObserver_(SentRpc{view, method, RpcTarget::Player, player, args});
    // A call to oneself needs no server, so it works offline as well.
    if (player == localActor_) {
        RunRpcLocally(view, method, args);
        return true;
    }
    if (offline_ || !players_.contains(player)) {
        LogWarning("RPC '" + method + "' ignored: no player " + std::to_string(player) + " in the room");
        return false;
    }
    return SendMessage(SendRpc{RpcTarget::Player, player, view, method, std::move(args)});
}

void NetworkClient::SendStreams() {
    // With fewer than two players nobody would receive the streams. A rate of 0 or less turns them
    // off and keeps the division below valid.
    if (!welcomed_ || !InRoom() || leaving_ || players_.size() < 2 || settings_.sendRate <= 0) return;
    const auto now = Clock::now();
    if (now < nextStreamSend_) return;
    // At 10 Hz the period is 100 ms. If a send was due at 1000 ms, a frame at 1030 sets the next
    // to 1100, but a frame at 1250 is over a period late and sets it to 1350.
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / settings_.sendRate));
    // Keep the cadence, but never burst to catch up after a long frame.
    nextStreamSend_ = (now - nextStreamSend_ > period) ? now + period : nextStreamSend_ + period;
    for (const auto& [id, view] : views_) {
        // Scene views have no owning player, so the current master streams them.
        const bool mine = view->IsSceneView() ? IsMasterClient() : view->IsMine();
        if (!mine || !view->HasStreamWriter()) continue;
        StreamWriter writer;
        view->WriteStream(writer);
        // A writer that wrote nothing costs no packet.
        if (!writer.Empty()) SendMessage(SendStream{id, writer.Take()}, kStreamChannel);
    }
}

bool NetworkClient::LoadLevel(std::int32_t scene) {
    if (!InRoom() || !IsMasterClient()) {
        LogWarning("level load ignored: only the room's master loads levels");
        return false;
    }
    if (!offline_ && !SendMessage(SendLoadLevel{scene})) return false;
    // The master starts its own load at once instead of waiting for the server to echo it.
    RunLevelLoad(scene);
    return true;
}

void NetworkClient::RunLevelLoad(std::int32_t scene) {
    // Recorded even when no loader is set. In that case the queue is not paused either, as there
    // would be no load to resume it.
    requestedScene_ = scene;
    if (!levelLoader_) {
        LogWarning("level " + std::to_string(scene) + " requested but no level loader is set");
        return;
    }
    // Pause before calling the loader: one that finishes immediately may resume the queue itself,
    // and pausing afterwards would leave it stopped.
    SetMessageQueueRunning(false);
    levelLoader_(scene);
}

} // namespace Net
