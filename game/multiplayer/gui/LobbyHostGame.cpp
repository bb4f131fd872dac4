/*
 * Turns the host panel's input into a room. StartServer validates the name and connection, then
 * PreCreateRoom waits a fixed delay, and CreateRoom waits for the lobby before asking the server
 * to join or create. The player limit is read only at that last step, so changes made during the
 * waits still count.
 */
#include "game/multiplayer/gui/LobbyHostGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/util/Random.h"
#include "game/multiplayer/MultiplayerConnector.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/gui/FieldError.h"
#include "game/multiplayer/gui/LobbyManager.h"
#include "net/auth/PasswordDigest.h"

using namespace Engine;

namespace Emberwild {

std::optional<std::string> LobbyHostGame::Md5Sum(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return Net::PasswordDigest::Of(text);
}

void LobbyHostGame::Start() {
    if (serverName) serverName->SetTextWithoutNotify("Room " + std::to_string(Random::Range(100, 999)));
    WriteMaxPlayers();
}

void LobbyHostGame::LessPlayers() {
    // Going down from 3 gives 2, and 2 or less gives 2, so the unsigned value can't wrap.
    maxPlayers = maxPlayers < kMinPlayers + 1 ? kMinPlayers : static_cast<std::uint8_t>(maxPlayers - 1);
    WriteMaxPlayers();
}

void LobbyHostGame::MorePlayers() {
    if (maxPlayers < kMaxPlayers) ++maxPlayers;
    WriteMaxPlayers();
}

void LobbyHostGame::WriteMaxPlayers() {
    if (maxPlayersValue) maxPlayersValue->text = std::to_string(maxPlayers);
}

void LobbyHostGame::StartServer() {
    const std::string name = serverName ? serverName->text() : std::string{};
    if (name.empty()) {
        // A second flash started during the first would take the half-red colour as the field's
        // normal one and leave it there.
        if (!inputAnimated) {
            inputAnimated = true;
            StartRoutine(FieldError(serverName, inputAnimated));
        }
        return;
    }
    const Net::NetworkClient* client = NetworkService::Client();
    if (!client || !client->IsConnected() || client->OfflineMode()) {
        LobbyManager::ShowError("Connection state: Disconnected");
        return;
    }
    if (loadingUI) loadingUI->SetActive(true);
    PreCreateRoom(name, Md5Sum(passwordField ? passwordField->text() : std::string{}));
}

void LobbyHostGame::PreCreateRoom(const std::string& name, std::optional<std::string> password) {
    StartRoutine(CreateLater(name, std::move(password)));
}

// Both strings are taken by value because the routine outlives the caller's references once it
// waits.
Routine LobbyHostGame::CreateLater(std::string name, std::optional<std::string> password) {
    co_await WaitForSeconds{kHostDelay};
    CreateRoom(name, password);
}

void LobbyHostGame::CreateRoom(const std::string& name, const std::optional<std::string>& password) {
    StartRoutine(CreateWhenInLobby(name, password));
}

// The server files a room under its creator's lobby at the moment of
// creation; a host that is not in the lobby yet would create an unlisted room.
Routine LobbyHostGame::CreateWhenInLobby(std::string name, std::optional<std::string> password) {
    float waited = 0.0f;
    // The client is fetched anew each frame, as it may disappear during the wait. After 10 seconds
    // outside the lobby the room is created anyway, with a warning.
    while (NetworkService::Client() && !NetworkService::Client()->InLobby() && waited < kLobbyWait) {
        waited += Time::deltaTime();
        co_await NextFrame{};
    }
    Net::NetworkClient* client = NetworkService::Client();
    if (!client) co_return;
    if (!client->InLobby()) Log::Warning("[LobbyHostGame] - Room '" + name + "' is created outside the lobby");
    Net::RoomOptions options;
    options.maxPlayers = maxPlayers;
    options.publishUserId = true;
    // An empty password field gave no digest, so the property is left unset and the room is
    // public.
    if (password) options.customProperties["PW"] = Net::Value(*password);
    options.lobbyKeys = {"PW"};
    client->JoinOrCreateRoom(name, options);
}

} // namespace Emberwild
