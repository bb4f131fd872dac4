// What the online lines do in the running game, through the same widgets
// and calls a player's taps reach.
#include <memory>

#include "apps/emberwild/RoomCommands.h"

#include "apps/emberwild/OnlineLines.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/multiplayer/gui/ChatManager.h"
#include "game/multiplayer/gui/LobbyHostGame.h"
#include "game/multiplayer/gui/LobbyManager.h"
#include "game/multiplayer/gui/LobbyPasswordPanel.h"
#include "game/multiplayer/gui/LobbyRoomEntry.h"
#include "game/multiplayer/gui/PlayerEntry.h"
#include "game/multiplayer/gui/PlayersList.h"

using namespace Engine;

namespace Emberwild::Driver {
namespace {

constexpr float kRefreshEvery = 2.0f; // seconds of real time between list refreshes while joining

void Warn(int line, const std::string& what) { Log::Warning("[Script] - line " + std::to_string(line) + ": " + what); }

// The first interactable field of that name wins; one that cannot be used is passed over, so it
// does not swallow the text.
InputField* FindField(const std::string& name) {
    for (InputField* field : GameObject::FindObjectsOfType<InputField>())
        if (field->gameObject().name() == name && field->IsInteractable()) return field;
    return nullptr;
}

// Focuses the field and types the text and a return into this frame's input.
bool TypeInto(const std::string& name, const std::string& text, int line) {
    InputField* field = FindField(name);
    Input* input = Engine::InputSystem::Current();
    if (!field || !input) {
        Warn(line, "no active input field named '" + name + "'");
        return false;
    }
    // The old text is cleared without telling the field's listeners, and the field is focused
    // before the typing so that the input has somewhere to go.
    field->SetTextWithoutNotify("");
    field->ActivateInputField();
    input->TypeText(text + "\n");
    return true;
}

void Host(const RoomCommand& c, int line) {
    LobbyHostGame* host = GameObject::FindObjectOfType<LobbyHostGame>();
    if (!host) return Warn(line, "host: no host panel in this scene");
    // The first word is sure to exist, because ParseRoomCommand refuses a host line without one or
    // two words.
    if (host->serverName) host->serverName->SetText(c.words[0]);
    // Without a password the field is set to empty, so text left in the panel from before is not
    // used for this room.
    if (host->passwordField) host->passwordField->SetText(c.words.size() > 1 ? c.words[1] : std::string{});
    host->StartServer();
}

// Presses the room's row once it is listed, refreshing the list meanwhile.
ScriptWait Join(const RoomCommand& c) {
    // The time sits behind a shared pointer because the lambda's own captures are const and copies
    // of a std::function must share one clock. Starting it now puts the first refresh 2 s after
    // the line: a join run at 10.0 s refreshes from 12.0 s on.
    auto lastRefresh = std::make_shared<float>(Time::realtimeSinceStartup());
    const std::string room = c.words[0];
    const std::string password = c.words.size() > 1 ? c.words[1] : std::string{};
    return [=]() {
        LobbyManager* lobby = GameObject::FindObjectOfType<LobbyManager>();
        // No lobby yet just means another try at the next poll. Nothing in this condition gives
        // up, so the time limit is up to whoever polls it.
        if (!lobby) return false;
        for (LobbyRoomEntry* row : lobby->Rows()) {
            if (row->roomInfo.name != room) continue;
            row->Join();
            if (row->isPrivate && lobby->passwordWindow) {
                LobbyPasswordPanel& panel = *lobby->passwordWindow;
                if (panel.passwordField) panel.passwordField->SetText(password);
                panel.EnterToRoom();
            }
            // True means the row was pressed, not that the room was entered; a script that needs
            // to be inside follows up with a wait for the room.
            return true;
        }
        if (Time::realtimeSinceStartup() - *lastRefresh >= kRefreshEvery) {
            *lastRefresh = Time::realtimeSinceStartup();
            lobby->RefreshServerList();
        }
        return false;
    };
}

void Kick(const std::string& nickname, int line) {
    PlayersList* list = GameObject::FindObjectOfType<PlayersList>();
    // A scene without a players list gives no rows and so ends in the same warning as an unknown
    // nickname.
    for (PlayerEntry* row : list ? list->Rows() : std::vector<PlayerEntry*>{}) {
        if (row->player.nickname != nickname) continue;
        Button* button = row->kick ? row->kick->GetComponent<Button>() : nullptr;
        // A row whose kick button is not shown is refused, which holds the script to what a player
        // could press. The first row with the nickname decides, even when it only leads to this
        // warning.
        if (!row->kickShown() || !button) return Warn(line, "kick: the row of '" + nickname + "' has no kick button");
        button->onClick.Invoke();
        return;
    }
    Warn(line, "kick: no player named '" + nickname + "' in the players list");
}

void Wear(const RoomCommand& c, int line) {
    PlayerEventHandler* hub = GameController::LocalPlayer.Get();
    PlayerManager* manager = hub ? hub->GetComponent<PlayerManager>() : nullptr;
    if (!manager) return Warn(line, "wear: no local player");
    // The parser only checks that the index is a whole number, so its range is checked here: with
    // 5 pieces, 0 to 4 pass.
    if (c.number < 0 || static_cast<std::size_t>(c.number) >= manager->equipmentID.size())
        return Warn(line, "wear: no equipment piece " + std::to_string(c.number));
    manager->EquipArmor(c.number, c.on);
}

// Tags are stripped first, so the text is matched as a player reads it, anywhere in a line and
// with its case. The whole history is searched, so a line that came before the wait began counts
// too.
bool ChatShows(const std::string& visible) {
    for (const std::string& line : ChatManager::History())
        if (RichText::StripTags(line).find(visible) != std::string::npos) return true;
    return false;
}

std::size_t PlayerBodies() { return GameObject::FindObjectsOfType<PlayerManager>().size(); }

} // namespace

ScriptWait WaitCondition(const RoomCommand& c) {
    const std::string what = c.words.empty() ? std::string{} : c.words[0];
    const int n = c.number;
    const std::string text = c.text;
    // The online conditions get the first look; a null result means the name is not theirs and is
    // handled below.
    if (ScriptWait online = OnlineWaitCondition(what, n, text)) return online;
    return [=]() {
        // The client is fetched anew at each poll, so one that appears or changes during the wait
        // is noticed.
        const Net::NetworkClient* client = NetworkService::Client();
        if (what == "lobby") {
            const LobbyManager* lobby = GameObject::FindObjectOfType<LobbyManager>();
            return lobby && lobby->roomListReceived && client && client->InLobby();
        }
        if (what == "room")
            return client && client->InRoom() && SceneManager::activeSceneIndex() == 1 &&
                   GameController::LocalPlayer.Get() != nullptr;
        // Both the network's player list and the bodies in the scene must match. For 2 players, a
        // list of 2 with one body spawned does not hold yet.
        if (what == "players")
            return client && client->InRoom() && client->Players().size() == static_cast<std::size_t>(n) &&
                   PlayerBodies() == static_cast<std::size_t>(n);
        if (what == "chat") return ChatShows(text);
        if (what == "scene") return SceneManager::activeSceneIndex() == n;
        if (what == "master") return client && client->IsMasterClient();
        // An unknown name holds at once instead of stalling the script; ParseWait has to keep such
        // names out.
        return true;
    };
}

ScriptWait RunRoomCommand(const RoomCommand& c, int line) {
    if (c.verb == "field") TypeInto(c.words[0], c.text, line);
    if (c.verb == "chat") TypeInto("ChatField", c.text, line);
    if (c.verb == "host") Host(c, line);
    if (c.verb == "join") return Join(c);
    if (c.verb == "kick") Kick(c.text, line);
    if (c.verb == "wear") Wear(c, line);
    if (c.verb == "wait") return WaitCondition(c);
    // Field, chat, host, kick and wear do not return above, so they also reach this call after
    // they have run, and its result becomes theirs.
    return RunOnlineLine(c, line);
}

} // namespace Emberwild::Driver
