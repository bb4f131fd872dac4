// Lobby and membership requests of the room server.
#include <algorithm>

#include "net/common/Log.h"
#include "net/protocol/MessageCodec.h"
#include "net/server/LobbyListing.h"
#include "net/server/RoomServer.h"

namespace Net {
namespace {

// The switch has no default, so a compiler can warn when a new JoinError lacks a text; the last
// return catches values outside the enum. RefuseJoin sends the text to the client and logs it too.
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
    case JoinError::TooManyAttempts: return "Too many wrong passwords, try again later";
    }
    return "Join refused";
}

} // namespace

// An over-long name is dropped before any state changes, so the session keeps the lobby it had.
// The lobby itself needs no creating: it is just a name that rooms and sessions share.
void RoomServer::HandleJoinLobby(ClientSession& s, const JoinLobby& m) {
    if (m.lobby.size() > settings_.maxNameLength) {
        Drop(s, "over-long lobby names",
             [&] { return "dropped a lobby join with an over-long name from " + s.Describe(); });
        return;
    }
    // From here BroadcastRoomLists picks the session up for this lobby's later lists.
    s.lobby = m.lobby;
    Send(s, LobbyJoined{m.lobby});
    // A lobby member always starts from a complete list.
    Send(s, LobbyList(m.lobby));
}

// Answers one request and leaves the session connected, its state unchanged. Returning void lets
// the handlers refuse and leave in a single return statement.
void RoomServer::RefuseJoin(ClientSession& s, JoinMode mode, JoinError code, const std::string& room) {
    LogAbout(s, LogLevel::Info, "refused join",
             "refused " + s.Describe() + " room '" + room + "': " + JoinErrorText(code));
    Send(s, JoinFailed{mode, code, JoinErrorText(code)});
}

// Existence is settled before the mode matters: a missing room fails only a plain Join, an
// existing one fails only a plain Create, and the remaining mode falls through to whichever of
// CreateRoom or EnterRoom applies.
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
    // The digest field wins here; the property is read only when that field is empty, and a value
    // that is not a string is ignored.
    if (const auto pw = m.options.customProperties.find(Room::kPasswordKey);
        digest.empty() && pw != m.options.customProperties.end() && pw->second.Get<std::string>())
        digest = *pw->second.Get<std::string>();
    Room& room = *it->second;
    // The budget comes before CheckJoin, so while it is exhausted even the right password is
    // refused. Public rooms skip it.
    if (room.IsPrivate() && !WithinPasswordBudget(s, room, m.mode)) return;
    if (const JoinError e = room.CheckJoin(digest); e != JoinError::None) {
        // Only a wrong password is charged, to the session and to the room alike. A correct one,
        // or a refusal for another reason, costs neither budget anything.
        if (e == JoinError::WrongPassword) {
            s.passwordLimit.TryTake(now_);
            room.WrongPasswords().TryTake(now_);
        }
        return RefuseJoin(s, m.mode, e, m.room);
    }
    EnterRoom(s, room, false);
}

// Only asks whether both budgets have something left; the charge is made in HandleRoomRequest once
// a password proves wrong. On false the session has already been answered or cut off, so the
// caller must just return.
bool RoomServer::WithinPasswordBudget(ClientSession& s, Room& room, JoinMode mode) {
    if (s.passwordLimit.Ready(now_) && room.WrongPasswords().Ready(now_)) return true;
    // Refused before the digest is compared, so guessing on learns nothing.
    if (++s.passwordRefusals > static_cast<std::size_t>(settings_.passwordBurst)) {
        CutOff(s, RefuseCode::LimitExceeded, "kept joining private rooms past password_rate");
        return false;
    }
    RefuseJoin(s, mode, JoinError::TooManyAttempts, room.Name());
    return false;
}

// Expects a valid name that is not in rooms_, which HandleRoomRequest has checked.
void RoomServer::CreateRoom(ClientSession& s, const RoomRequest& m) {
    const std::string creator = s.CreatorKey();
    // Counts by the key stored in each room, so a room its creator has left still counts until it
    // closes.
    const auto owned =
        std::count_if(rooms_.begin(), rooms_.end(), [&](const auto& r) { return r.second->CreatorKey() == creator; });
    if (rooms_.size() >= settings_.maxRooms) return RefuseJoin(s, m.mode, JoinError::TooManyRooms, m.room);
    // A full server is an ordinary refusal, but passing one's own limit ends the connection. With
    // a limit of 3, the request for a fourth open room does it.
    if (static_cast<std::size_t>(owned) >= settings_.maxRoomsPerClient) {
        CutOff(s, RefuseCode::LimitExceeded,
               "created more than max_rooms_per_client (" + std::to_string(settings_.maxRoomsPerClient) +
                   ") open rooms");
        return;
    }
    // Zero asks for the server's cap, and larger requests are lowered to it: with a cap of 16, 0
    // and 40 both give 16, while 4 stays 4.
    std::uint8_t maxPlayers = m.options.maxPlayers == 0 ? settings_.maxPlayersCap : m.options.maxPlayers;
    maxPlayers = std::min(maxPlayers, settings_.maxPlayersCap);
    // The creator sets the password as the digest under the private key;
    // the room keeps it apart from the properties it shows.
    std::string digest = m.passwordDigest;
    // Here a string under the key replaces the digest field, even when both were sent.
    if (const auto pw = m.options.customProperties.find(Room::kPasswordKey); pw != m.options.customProperties.end()) {
        if (const auto* text = pw->second.Get<std::string>()) digest = *text;
    }
    // Must be read before EnterRoom, which clears the session's lobby.
    std::string lobby = s.lobby.value_or("");
    auto room = std::make_unique<Room>(m.room, lobby, maxPlayers, m.options, digest, creator);
    room->SetPasswordBudget(settings_.roomPasswordRate, settings_.roomPasswordBurst);
    // Moving the unique_ptr into the map leaves the Room where it is, so this reference, and the
    // pointers sessions keep to it, stay valid.
    Room& ref = *room;
    if (LobbyListing::TooLarge(ref.ListingInfo(), settings_.maxMessageBytes))
        kRoomsLog.Warning("room '" + m.room + "' of " + s.Describe() +
                          " is listed without its lobby properties: they take more than max_message_bytes/16");
    rooms_.emplace(m.room, std::move(room));
    LogAbout(s, LogLevel::Info, "created room",
             s.Describe() + " created room '" + m.room + "' for " + std::to_string(maxPlayers) + " players" +
                 (digest.empty() ? "" : " (private)"));
    EnterRoom(s, ref, true);
}

// The newcomer becomes a member first, because the snapshot sent to it needs its actor number and
// the room's state after the join. The others hear of it last.
void RoomServer::EnterRoom(ClientSession& s, Room& room, bool created) {
    s.actor = room.AddMember(&s);
    s.room = &room;
    // Without a lobby the session no longer gets the periodic room lists.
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
    StartReplay(s, room);
    SendToRoom(room, &s, PlayerEntered{room.PlayerOf(s)});
    LogAbout(s, LogLevel::Info, "joined room",
             s.Describe() + " joined room '" + room.Name() + "' as actor " + std::to_string(s.actor));
    roomListDirty_ = true;
}

// Does nothing outside a room. The actor number is saved first because the session's copy is
// cleared before the cache clean-up and the PlayerLeft message need it.
void RoomServer::LeaveCurrentRoom(ClientSession& s) {
    Room* room = s.room;
    if (!room) return;
    const ActorNumber actor = s.actor;
    const ActorNumber newMaster = room->RemoveMember(&s);
    s.room = nullptr;
    s.actor = kNoActor;
    DropHeld(s); // the rest of the replay, and what waited behind it, was this room's
    // Each member destroys the leaver's objects itself on hearing it left.
    room->RemoveActor(actor);
    // The leaver is no longer a member, so nobody has to be excepted. PlayerLeft goes out before
    // the change of master that follows from it.
    SendToRoom(*room, nullptr, PlayerLeft{actor});
    if (newMaster != kNoActor) SendToRoom(*room, nullptr, MasterSwitched{newMaster});
    LogAbout(s, LogLevel::Info, "left room",
             s.Describe() + " left room '" + room->Name() + "' (actor " + std::to_string(actor) + ")");
    if (room->Empty()) {
        LogAbout(s, LogLevel::Info, "closed room", "closed empty room '" + room->Name() + "'");
        // Destroys the Room, so the pointer must not be used after this.
        rooms_.erase(room->Name());
    }
    roomListDirty_ = true;
}

void RoomServer::HandleKick(ClientSession& s, const KickPlayer& m) {
    if (!TakeRequest(s, "kicks")) return; // a kick costs what any other request does
    // A master cannot kick itself; that request is dropped like one from an ordinary member.
    if (!s.room || s.actor != s.room->Master() || m.actor == s.actor) {
        Drop(s, "foreign kicks", [&] {
            return "dropped a kick of actor " + std::to_string(m.actor) + " from " + s.Describe() +
                   ", which is not the master of a room with that member";
        });
        return;
    }
    ClientSession* kicked = s.room->Member(m.actor);
    if (!kicked) {
        Drop(s, "kicks of absent actors",
             [&] { return "kick of actor " + std::to_string(m.actor) + " by " + s.Describe() + ": no such member"; });
        return;
    }
    LogInfo("rooms: " + s.Describe() + " kicked " + kicked->Describe());
    // Leaving comes first, so what was still held for the old room is dropped before LeftRoom is
    // sent. The kicked session gets its own message because the PlayerLeft broadcast no longer
    // reaches it. It stays connected.
    LeaveCurrentRoom(*kicked);
    Send(*kicked, LeftRoom{});
}

RoomList RoomServer::LobbyList(const std::string& lobby) const {
    std::vector<RoomInfo> rooms;
    for (const auto& [name, room] : rooms_)
        if (room->Lobby() == lobby) rooms.push_back(room->ListingInfo());
    // Clients refuse messages above their limit; the server's is the default of both.
    return LobbyListing::Build(std::move(rooms), settings_.maxMessageBytes);
}

// Changes only set the flag, so a burst of them shares one broadcast. With an interval of 1 s and
// a list sent at 10.0, changes at 10.2 and 10.7 go out together on the first call from 11.0 on.
void RoomServer::BroadcastRoomLists() {
    if (!roomListDirty_) return;
    if (now_ - lastRoomList_ < std::chrono::duration<double>(settings_.roomListInterval)) return;
    roomListDirty_ = false;
    lastRoomList_ = now_;
    // Grouping by lobby means each list is built and encoded once for all its recipients, and
    // lobbies nobody waits in cost nothing.
    std::map<std::string, std::vector<ClientSession*>> lobbies;
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
        auto* s = ClientSession::Of(&host_->peers[i]);
        if (s && s->welcomed && !s->closing && s->lobby) lobbies[*s->lobby].push_back(s);
    }
    for (const auto& [lobby, members] : lobbies)
        SendToMany(members, MessageCodec::Encode(LobbyList(lobby)), kReliableChannel, ENET_PACKET_FLAG_RELIABLE);
}

} // namespace Net
