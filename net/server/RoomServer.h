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
#include <unordered_map>
#include <vector>

#include "net/protocol/Messages.h"
#include "net/common/Log.h"
#include "net/server/ClientSession.h"
#include "net/server/LogThrottle.h"
#include "net/server/PlayerBudgets.h"
#include "net/server/Room.h"
#include "net/server/RoomServerStats.h"
#include "net/server/ServerSettings.h"

namespace Net {

class RoomServer {
public:
    // What ENet holds per peer beyond what it has on the wire: enough to
    // fill its window again within a pass. ENet walks every unsent command
    // of a peer on each of its sends, so a slow peer's queue left with ENet
    // costs every room a walk per datagram; ours waits where no one walks it.
    static constexpr std::size_t kEnetUnsentPackets = 64;
    static constexpr std::size_t kEnetUnsentBytes = 32 * 1024;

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
    // The running figures; safe to read from any thread.
    const RoomServerStats& Stats() const { return stats_; }

private:
    using Clock = std::chrono::steady_clock;

    void OnConnect(ENetPeer* peer);
    // Why a new connection is turned away at once, or empty.
    std::string AdmissionRefusal(const ENetAddress& address);
    // Makes room for one more connection without a hello when such
    // connections hold their share of the slots, by cutting off the one
    // waiting longest; false when none has waited long enough.
    bool MakeRoomForPending();
    void OnDisconnect(ENetPeer* peer);
    void OnReceive(ENetPeer* peer, ENetPacket* packet);
    void Handle(ClientSession& s, Message& message);
    // Every request that is not a call, an instantiation or a stream costs
    // one from the call budget; joins, creates and leaves also their own.
    bool ChargeRequest(ClientSession& s, const Message& message);
    void HandleHello(ClientSession& s, const Hello& hello);
    bool Authenticate(ClientSession& s, const Hello& hello);
    void LogRelayedRpc(const ClientSession& s, const SendRpc& m, const std::vector<ClientSession*>& to);
    // Cuts off connections that have not said hello within hello_timeout.
    void SweepPending();
    // Lines about what a client did: at most one per kind per log_interval
    // for each player (or, before its hello or without a user id, each
    // address), with a count of the ones held back, so neither a flood nor
    // reconnecting to flood again fills the log.
    void LogAbout(ClientSession& s, LogLevel level, const std::string& kind, const std::string& text);
    void WriteAbout(LogLevel level, const std::string& text, std::size_t held);
    // A request dropped unanswered costs one from the client's dropped
    // budget (past it the client is cut off: false) and a line under
    // LogAbout's rule; the text is built only for a line that is written,
    // since most of a flood's never are.
    template <class Text> bool Drop(ClientSession& s, const char* kind, const Text& text) {
        if (!TakeDropped(s, kind)) return false;
        if (const auto held = logThrottle_.Admit(s.LogKey() + " " + kind, now_))
            WriteAbout(LogLevel::Warning, text(), *held);
        return true;
    }
    bool TakeDropped(ClientSession& s, const char* kind);

    // RoomRequests.cpp
    void HandleJoinLobby(ClientSession& s, const JoinLobby& m);
    void HandleRoomRequest(ClientSession& s, const RoomRequest& m);
    // False (and the join answered) when the client or the room is out of
    // wrong-password budget; the password is then not even compared.
    bool WithinPasswordBudget(ClientSession& s, Room& room, JoinMode mode);
    void CreateRoom(ClientSession& s, const RoomRequest& m);
    void EnterRoom(ClientSession& s, Room& room, bool created);
    void LeaveCurrentRoom(ClientSession& s);
    // Only the master, only another member of its room.
    void HandleKick(ClientSession& s, const KickPlayer& m);
    void RefuseJoin(ClientSession& s, JoinMode mode, JoinError code, const std::string& room);
    void BroadcastRoomLists();
    RoomList LobbyList(const std::string& lobby) const;

    // RoomRelay.cpp
    void HandleRpc(ClientSession& s, const SendRpc& m);
    // Takes one from the sender's call budget; cuts it off when empty.
    bool TakeRequest(ClientSession& s, const char* what);
    // Cuts off a member past its own or its room's share of the cache.
    bool CacheHasRoom(ClientSession& s);
    std::vector<std::uint8_t> RelayBytes(ActorNumber sender) const;
    void HandleInstantiate(ClientSession& s, const SendInstantiate& m);
    void HandleDestroy(ClientSession& s, const SendDestroy& m);
    void HandleStream(ClientSession& s, const SendStream& m);
    void HandleLoadLevel(ClientSession& s, const SendLoadLevel& m);
    void HandleNickname(ClientSession& s, const SetNickname& m);
    // A relayed form past max_message_bytes would be refused by ENet on
    // the way out: the sender is cut off with the limit instead.
    bool RelayFits(ClientSession& s, std::size_t bytes, const char* what);
    std::vector<ClientSession*>& OthersIn(Room& room, const ClientSession* except);

    // RoomSendQueue.cpp
    void Send(ClientSession& s, const Message& message, std::uint8_t channel = kReliableChannel);
    // One packet shared by every receiver (ENet counts references).
    void SendToMany(const std::vector<ClientSession*>& receivers, const std::vector<std::uint8_t>& bytes,
                    std::uint8_t channel, enet_uint32 flags);
    void SendToRoom(Room& room, const ClientSession* except, const Message& message);
    // Hands one packet to ENet for s, or holds it while s is backlogged.
    void Deliver(ClientSession& s, ENetPacket* packet, std::uint8_t channel);
    bool Enqueue(ClientSession& s, ENetPacket* packet, std::uint8_t channel);
    bool EnetFull(const ClientSession& s) const;
    // Recounts what ENet holds for s from its lists, in flight or not.
    static void MeasureQueue(ClientSession& s);
    // Recounts only what ENet has not put on the wire yet: a short list.
    static void MeasureUnsent(ClientSession& s);
    // Cuts off s when what ENet holds for it and what waits is past a bound.
    void CheckSendQueue(ClientSession& s);
    void Backlog(ClientSession& s);
    void StartReplay(ClientSession& s, Room& room);
    // Tops up ENet's queue for s: the rest of its replay first, then what
    // was held behind it.
    void Drain(ClientSession& s);
    void DrainBacklogs();
    void DropHeld(ClientSession& s);
    // Ends a connection with a reason the client is told and the log keeps.
    void CutOff(ClientSession& s, RefuseCode code, const std::string& reason);
    void ProcessCutOffs();
    bool InRoom(ClientSession& s, const char* what);
    // Refreshes the gauges of stats_, at most a few times a second.
    void RefreshGauges();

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
    std::vector<ClientSession*> backlogged_;      // sessions with a replay under way or packets held
    std::unordered_map<enet_uint32, std::size_t> connectionsPerAddress_;
    Clock::time_point lastSweep_{};
    LogThrottle logThrottle_; // lines about clients, by player (or address) and kind
    RateLimiter replayBytes_; // every late joiner's cache replay together, bytes
    PlayerBudgets budgets_;   // of players who left, until they refill
    RoomServerStats stats_;
    Clock::time_point lastGauges_{};
};

} // namespace Net
