// Lobby and membership requests of the room server.
#include <algorithm>

#include "net/common/Log.h"
#include "net/protocol/MessageCodec.h"
#include "net/server/LobbyListing.h"
#include "net/server/RoomServer.h"

namespace Net {
namespace {

const char* JoinErrorText(JoinError code) {
    switch (code) {
    case JoinError::None: return "";
    case JoinError::NotFound: return "Room does not exist";
    case JoinError::Full: return "Room is full";
    case JoinError::WrongPassword: return "Wrong password";
    case JoinError::AlreadyExists: return "A room with this name already exists";
    case JoinError::InvalidName: return "Invalid room name";
    case JoinError::TooManyRooms: return "Too many rooms";
    case JoinError::NotConnected: return "Not connected";
    case JoinError::AlreadyInRoom: return "Already in a room";
    }
    return "Join refused";
}

} // namespace

void RoomServer::HandleJoinLobby(ClientSession& s, const JoinLobby& m) {
    if (!TakeRequest(s, "lobby joins")) return; // each one answers with a complete list
    if (m.lobby.size() > settings_.maxNameLength) {
        kRoomsLog.Warning("dropped a lobby join with an over-long name from " + s.Describe());
        return;
    }
    s.lobby = m.lobby;
    Send(s, LobbyJoined{m.lobby});
    // A lobby member always starts from a complete list.
    Send(s, LobbyList(m.lobby));
}

void RoomServer::RefuseJoin(ClientSession& s, JoinMode mode, JoinError code, const std::string& room) {
    kRoomsLog.Info("refused " + s.Describe() + " room '" + room + "': " + JoinErrorText(code));
    Send(s, JoinFailed{mode, code, JoinErrorText(code)});
}

void RoomServer::HandleRoomRequest(ClientSession& s, const RoomRequest& m) {
    if (s.room) return RefuseJoin(s, m.mode, JoinError::AlreadyInRoom, m.room);
    if (m.room.empty() || m.room.size() > settings_.maxNameLength)
        return RefuseJoin(s, m.mode, JoinError::InvalidName, m.room);
    const auto it = rooms_.find(m.room);
    if (it == rooms_.end()) {
        if (m.mode == JoinMode::Join) return RefuseJoin(s, m.mode, JoinError::NotFound, m.room);
        return CreateRoom(s, m);
    }
    if (m.mode == JoinMode::Create) return RefuseJoin(s, m.mode, JoinError::AlreadyExists, m.room);
    // Join-or-create of an existing room is a join, under the same checks;
    // a host that put the digest in its room options offers that digest.
    std::string digest = m.passwordDigest;
    if (const auto pw = m.options.customProperties.find(Room::kPasswordKey);
        digest.empty() && pw != m.options.customProperties.end() && pw->second.Get<std::string>())
        digest = *pw->second.Get<std::string>();
    if (const JoinError e = it->second->CheckJoin(digest); e != JoinError::None)
        return RefuseJoin(s, m.mode, e, m.room);
    EnterRoom(s, *it->second, false);
}

void RoomServer::CreateRoom(ClientSession& s, const RoomRequest& m) {
    const std::string creator = s.CreatorKey();
    const auto owned =
        std::count_if(rooms_.begin(), rooms_.end(), [&](const auto& r) { return r.second->CreatorKey() == creator; });
    if (rooms_.size() >= settings_.maxRooms) return RefuseJoin(s, m.mode, JoinError::TooManyRooms, m.room);
    if (static_cast<std::size_t>(owned) >= settings_.maxRoomsPerClient) {
        CutOff(s, RefuseCode::LimitExceeded,
               "created more than max_rooms_per_client (" + std::to_string(settings_.maxRoomsPerClient) +
                   ") open rooms");
        return;
    }
    std::uint8_t maxPlayers = m.options.maxPlayers == 0 ? settings_.maxPlayersCap : m.options.maxPlayers;
    maxPlayers = std::min(maxPlayers, settings_.maxPlayersCap);
    // The creator sets the password as the digest under the private key;
    // the room keeps it apart from the properties it shows.
    std::string digest = m.passwordDigest;
    if (const auto pw = m.options.customProperties.find(Room::kPasswordKey); pw != m.options.customProperties.end()) {
        if (const auto* text = pw->second.Get<std::string>()) digest = *text;
    }
    std::string lobby = s.lobby.value_or("");
    auto room = std::make_unique<Room>(m.room, lobby, maxPlayers, m.options, digest, creator);
    Room& ref = *room;
    if (LobbyListing::TooLarge(ref.ListingInfo(), settings_.maxMessageBytes))
        kRoomsLog.Warning("room '" + m.room + "' of " + s.Describe() +
                          " is listed without its lobby properties: they take more than max_message_bytes/16");
    rooms_.emplace(m.room, std::move(room));
    kRoomsLog.Info(s.Describe() + " created room '" + m.room + "' for " + std::to_string(maxPlayers) + " players" +
                   (digest.empty() ? "" : " (private)"));
    EnterRoom(s, ref, true);
}

void RoomServer::EnterRoom(ClientSession& s, Room& room, bool created) {
    s.actor = room.AddMember(&s);
    s.room = &room;
    s.lobby.reset();
    JoinedRoom joined;
    joined.name = room.Name();
    joined.created = created;
    joined.localActor = s.actor;
    joined.master = room.Master();
    joined.maxPlayers = room.MaxPlayers();
    joined.players = room.PlayerList();
    joined.properties = room.VisibleProperties();
    joined.scene = room.Scene();
    Send(s, joined);
    // Replayed in their original order, after the join, so the late joiner's
    // queue sees the room before anything that lives in it.
    s.replayAllowance = room.CacheSize();
    replaying_ = true; // the replay is bounded by the cache; no queue checks inside it
    for (const CachedEvent& e : room.Cache()) SendBytes(s, e.packet);
    replaying_ = false;
    SendToRoom(room, &s, PlayerEntered{room.PlayerOf(s)});
    kRoomsLog.Info(s.Describe() + " joined room '" + room.Name() + "' as actor " + std::to_string(s.actor));
    roomListDirty_ = true;
}

void RoomServer::LeaveCurrentRoom(ClientSession& s) {
    Room* room = s.room;
    if (!room) return;
    const ActorNumber actor = s.actor;
    const ActorNumber newMaster = room->RemoveMember(&s);
    s.room = nullptr;
    s.actor = kNoActor;
    const auto removed = room->RemoveActor(actor);
    for (const ViewId root : removed) SendToRoom(*room, nullptr, RelayDestroy{root});
    SendToRoom(*room, nullptr, PlayerLeft{actor});
    if (newMaster != kNoActor) SendToRoom(*room, nullptr, MasterSwitched{newMaster});
    kRoomsLog.Info(s.Describe() + " left room '" + room->Name() + "' (actor " + std::to_string(actor) + ")");
    if (room->Empty()) {
        kRoomsLog.Info("closed empty room '" + room->Name() + "'");
        rooms_.erase(room->Name());
    }
    roomListDirty_ = true;
}

RoomList RoomServer::LobbyList(const std::string& lobby) const {
    std::vector<RoomInfo> rooms;
    for (const auto& [name, room] : rooms_)
        if (room->Lobby() == lobby) rooms.push_back(room->ListingInfo());
    // Clients refuse messages above their limit; the server's is the default of both.
    return LobbyListing::Build(std::move(rooms), settings_.maxMessageBytes);
}

void RoomServer::BroadcastRoomLists() {
    if (!roomListDirty_) return;
    if (now_ - lastRoomList_ < std::chrono::duration<double>(settings_.roomListInterval)) return;
    roomListDirty_ = false;
    lastRoomList_ = now_;
    std::map<std::string, std::vector<ClientSession*>> lobbies;
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
        auto* s = static_cast<ClientSession*>(host_->peers[i].data);
        if (s && s->welcomed && !s->closing && s->lobby) lobbies[*s->lobby].push_back(s);
    }
    for (const auto& [lobby, members] : lobbies)
        SendToMany(members, MessageCodec::Encode(LobbyList(lobby)), kReliableChannel, ENET_PACKET_FLAG_RELIABLE);
}

} // namespace Net
