/*
 * Adds what the online side of the game shows right now to the JSON state: lobby, room, chat,
 * messages and the script's waits. AddRoomState is the entry point and calls one helper for each
 * larger part, which reads live scene objects and the network client and changes neither. Where
 * both exist, the network's data and the rows on screen are written separately, so a reader of the
 * state can compare them. Missing objects become null, empty values or an absent key rather than
 * an error.
 */
#include "apps/emberwild/RoomState.h"

#include "apps/emberwild/ScriptPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/MessageManager.h"
#include "game/core/PlayerEventHandler.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/multiplayer/gui/ChatManager.h"
#include "game/multiplayer/gui/LobbyManager.h"
#include "game/multiplayer/gui/LobbyPasswordPanel.h"
#include "game/multiplayer/gui/LobbyRoomEntry.h"
#include "game/multiplayer/gui/NickLabel.h"
#include "game/multiplayer/gui/PlayerEntry.h"
#include "game/multiplayer/gui/PlayersList.h"
#include "game/player/MouseLook.h"

using nlohmann::json;
using namespace Engine;

namespace Emberwild::Driver {
namespace {

// An unset reference counts as inactive, so a panel lacking one of these indicators reports false
// for it.
bool Active(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

json Lobby(const Net::NetworkClient& client) {
    const LobbyManager* lobby = GameObject::FindObjectOfType<LobbyManager>();
    // Null tells AddRoomState to leave the lobby key out altogether.
    if (!lobby) return nullptr;
    json rooms = json::array(), rows = json::array();
    // These are the rooms as the manager received them, where the mere presence of the "PW"
    // property marks a room private. The rows below are what the list displays, with each row's
    // own private flag.
    for (const Net::RoomInfo& r : lobby->roomsList)
        rooms.push_back({{"name", r.name},
                         {"players", r.playerCount},
                         {"max_players", r.maxPlayers},
                         {"private", r.lobbyProperties.contains("PW")}});
    for (const LobbyRoomEntry* row : lobby->Rows())
        rows.push_back({{"name", row->roomInfo.name},
                        {"players", row->players ? row->players->text : ""},
                        {"private", row->isPrivate}});
    // Offline mode counts as not connected, whatever the client says about its connection.
    return {{"connected", client.IsConnected() && !client.OfflineMode()},
            {"in_lobby", client.InLobby()},
            {"nickname", client.Nickname()},
            {"stats", lobby->serversStats ? lobby->serversStats->text : ""},
            {"rooms", rooms},
            {"rows", rows},
            {"loading", Active(lobby->loadingIndicator)},
            {"no_server_found", Active(lobby->noServerFound)},
            {"connection_failed", Active(lobby->connectionFailed)},
            {"joining", lobby->joining()},
            {"password_window", lobby->passwordWindow && lobby->passwordWindow->gameObject().activeInHierarchy()}};
}

// Finds the body owned by the given actor by going through the PlayerManager objects in the scene.
// The result is null while a player is in the room but has no body here, which lets a reader tell
// joined from spawned.
json Character(Net::ActorNumber actor) {
    for (const PlayerManager* manager : GameObject::FindObjectsOfType<PlayerManager>()) {
        const NetworkObject* identity = manager->GetComponent<NetworkObject>();
        if (!identity || identity->owner != actor) continue;
        const Vector3 p = manager->transform().position();
        // The local player's angle is read from the mouse look that drives it; for others, or
        // without a mouse look, the manager's stored angle is used.
        const float look =
            identity->isMine && manager->mouseLook ? manager->mouseLook->lookAngle() : manager->lookAngle;
        // The label stays null for the local player's own body, which sets it apart from a label
        // that exists but is hidden.
        json label = nullptr;
        if (!identity->isMine && manager->nickname)
            label = {{"text", manager->nickname->text}, {"visible", manager->nickLabel && manager->nickLabel->shown()}};
        const PlayerEventHandler* hub = manager->playerEventHandler.Get();
        // Health also reads 0 when the body has no event handler, so 0 alone does not prove that
        // the player is dead.
        return {{"position", json::array({p.x, p.y, p.z})},
                {"health", hub ? hub->Health.Get() : 0.0f},
                {"equipment", manager->equipmentID},
                {"look_angle", look},
                {"label", label}};
    }
    return nullptr;
}

json Room(const Net::NetworkClient& client) {
    // This check has to come before the room pointer is followed on the next line.
    if (!client.InRoom()) return nullptr;
    const Net::CurrentRoom& room = *client.Room();
    json players = json::array(), list = json::array();
    // Both names stay empty if no listed player has the matching actor number.
    std::string master, local;
    for (const Net::Player& p : client.Players()) {
        if (p.actor == client.MasterActor()) master = p.nickname;
        if (p.actor == client.LocalActor()) local = p.nickname;
        players.push_back({{"actor", p.actor},
                           {"nickname", p.nickname},
                           {"user_id", p.userId},
                           {"master", p.actor == client.MasterActor()},
                           {"local", p.actor == client.LocalActor()},
                           {"character", Character(p.actor)}});
    }
    // The panel's rows are separate from the network list above: without a PlayersList in the
    // scene this array is empty even when players are present.
    if (const PlayersList* panel = GameObject::FindObjectOfType<PlayersList>())
        for (const PlayerEntry* row : panel->Rows())
            list.push_back({{"nickname", row->player.nickname}, {"kick", row->kickShown()}});
    return {{"name", room.name},
            {"max_players", room.maxPlayers},
            {"private", room.properties.contains("PW")},
            {"master", master},
            {"local", local},
            {"players", players},
            {"list", list}};
}

json Boxes(const std::vector<MessageManager::Box>& boxes) {
    json out = json::array();
    // Each inner pair starts with a string, so the JSON library builds an object with two keys
    // rather than a nested array.
    for (const MessageManager::Box& box : boxes) out.push_back({{"title", box.title}, {"text", box.text}});
    return out;
}

} // namespace

void AddRoomState(json& state) {
    // Without a client neither key is written. With one, "room" is written even outside a room, as
    // null, while "lobby" appears only when the scene has a lobby.
    if (const Net::NetworkClient* client = NetworkService::Client()) {
        if (json lobby = Lobby(*client); !lobby.is_null()) state["lobby"] = std::move(lobby);
        state["room"] = Room(*client);
    }
    const ChatManager* chat = ChatManager::Current();
    // The history is read without an instance, so it is written even when no chat panel exists and
    // the visible lines are empty; the messages below follow the same pattern.
    state["chat"] = {{"visible", chat ? chat->VisibleLines() : std::vector<std::string>{}},
                     {"history", ChatManager::History()}};
    const MessageManager* messages = MessageManager::singleton();
    state["messages"] = {{"shown", Boxes(messages ? messages->Shown() : std::vector<MessageManager::Box>{})},
                         {"history", Boxes(MessageManager::History())}};
    // Created before the lookup so that "waits" is an empty array, not null, when no script player
    // exists.
    json waits = json::array();
    if (const ScriptPlayer* script = World::Get<ScriptPlayer>())
        for (const ScriptPlayer::Wait& w : script->waits())
            waits.push_back({{"line", w.line}, {"condition", w.condition}, {"held", w.held}, {"seconds", w.seconds}});
    state["script"] = {{"waits", waits}};
}

} // namespace Emberwild::Driver
