#pragma once
// The room service: one ENet host served from one thread. Owns the lobby
// listing, rooms, actor numbers, the master client, the late-joiner cache,
// and every limit of ServerSettings.
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/protocol/Messages.h"
#include "net/server/ClientSession.h"
#include "net/server/Room.h"
#include "net/server/ServerSettings.h"

namespace Net {

class RoomServer {
public:
    explicit RoomServer(ServerSettings settings);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Binds the socket; false (with a logged reason) when that fails.
    bool Start();
    std::uint16_t Port() const { return port_; }
    // Serves until stop turns true, then says goodbye to every client.
    void Run(const std::atomic<bool>& stop);
    // One pass: waits up to timeoutMs for traffic and handles all of it.
    void ServiceOnce(std::uint32_t timeoutMs);

private:
    using Clock = std::chrono::steady_clock;

    void OnConnect(ENetPeer* peer);
    void OnDisconnect(ENetPeer* peer);
    void OnReceive(ENetPeer* peer, ENetPacket* packet);
    void Handle(ClientSession& s, Message& message);
    void HandleHello(ClientSession& s, const Hello& hello);
    bool Authenticate(ClientSession& s, const Hello& hello);
    void LogRelayedRpc(const ClientSession& s, const SendRpc& m, const std::vector<ClientSession*>& to);

    // RoomRequests.cpp
    void HandleJoinLobby(ClientSession& s, const JoinLobby& m);
    void HandleRoomRequest(ClientSession& s, const RoomRequest& m);
    void CreateRoom(ClientSession& s, const RoomRequest& m);
    void EnterRoom(ClientSession& s, Room& room, bool created);
    void LeaveCurrentRoom(ClientSession& s);
    void RefuseJoin(ClientSession& s, JoinMode mode, JoinError code, const std::string& room);
    void BroadcastRoomLists();
    RoomList LobbyList(const std::string& lobby) const;

    // RoomRelay.cpp
    void HandleRpc(ClientSession& s, const SendRpc& m);
    // Takes one from the sender's call budget; cuts it off when empty.
    bool TakeRequest(ClientSession& s, const char* what);
    std::vector<std::uint8_t> RelayBytes(ActorNumber sender) const;
    void HandleInstantiate(ClientSession& s, const SendInstantiate& m);
    void HandleDestroy(ClientSession& s, const SendDestroy& m);
    void HandleStream(ClientSession& s, const SendStream& m);
    void HandleLoadLevel(ClientSession& s, const SendLoadLevel& m);
    void HandleNickname(ClientSession& s, const SetNickname& m);

    void Send(ClientSession& s, const Message& message, std::uint8_t channel = kReliableChannel);
    void SendBytes(ClientSession& s, const std::vector<std::uint8_t>& bytes);
    // One packet shared by every receiver (ENet counts references).
    void SendToMany(const std::vector<ClientSession*>& receivers, const std::vector<std::uint8_t>& bytes,
                    std::uint8_t channel, enet_uint32 flags);
    void SendToRoom(Room& room, const ClientSession* except, const Message& message);
    void CheckSendQueue(ClientSession& s);
    // Ends a connection with a reason the client is told and the log keeps.
    void CutOff(ClientSession& s, RefuseCode code, const std::string& reason);
    void ProcessCutOffs();
    bool InRoom(ClientSession& s, const char* what);

    ServerSettings settings_;
    ENetHost* host_ = nullptr;
    std::uint16_t port_ = 0;
    std::uint64_t nextSessionId_ = 1;
    std::map<std::string, std::unique_ptr<Room>> rooms_;
    std::vector<ClientSession*> pendingCutOffs_;
    bool roomListDirty_ = false;
    Clock::time_point lastRoomList_{};
    Clock::time_point now_{};
    std::string authSecret_;
    std::span<const std::uint8_t> currentPacket_; // raw bytes of the message being handled
    std::vector<ClientSession*> receivers_;       // reused by the relay paths
    bool replaying_ = false;                      // inside a late joiner's cache replay
};

} // namespace Net
