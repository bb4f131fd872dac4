#pragma once
// Connection, matchmaking and room callbacks. Override what you need; the
// client calls them on the thread that runs Dispatch() (the main thread),
// in the order the events happened. Listeners are kept by address, so the
// same object is added once and removed by itself.
#include <string>
#include <vector>

#include "net/client/DisconnectCause.h"
#include "net/client/Player.h"
#include "net/protocol/Messages.h"

namespace Net {

class ClientListener {
public:
    virtual ~ClientListener() = default;
    virtual void OnConnected() {}
    virtual void OnConnectedToMaster() {}
    // reason: the server's words when it refused or cut the connection.
    virtual void OnDisconnected(DisconnectCause, const std::string& /*reason*/) {}
    virtual void OnJoinedLobby() {}
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>&) {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(JoinError, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(JoinError, const std::string& /*message*/) {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(const Player&) {}
    virtual void OnPlayerLeftRoom(const Player&) {}
    virtual void OnMasterClientSwitched(const Player&) {}
};

} // namespace Net
