/*
 * Switches the menu's windows on and off and leads the player into either a one-player offline
 * room or the server list scene. Play() goes to BeginOffline() at once when the client is
 * disconnected or already offline; otherwise it disconnects and OnDisconnected() picks up the same
 * path. From there a routine waits before CreateRoom() asks for the room. That callback arrives
 * through the listener registered in OnEnable().
 */
#include "game/frontend/MenuManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/multiplayer/MultiplayerConnector.h"
#include "game/multiplayer/NetworkService.h"

using namespace Engine;

namespace Emberwild {

void MenuManager::Show(const Ref<GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

void MenuManager::Start() {
    if (!PlayerPrefs::HasKey("terms_accepted")) Show(termsPrivacyWindow, true);
}

void MenuManager::OnEnable() {
    // The flag keeps a second enable from registering twice, and stays false when there is no
    // client, so a later enable tries again.
    if (Net::NetworkClient* client = NetworkService::Client(); client && !m_Listening) {
        client->AddListener(this);
        m_Listening = true;
    }
}

void MenuManager::OnDisable() {
    if (Net::NetworkClient* client = NetworkService::Client(); client && m_Listening) client->RemoveListener(this);
    // Cleared even when the client is gone, so the next enable registers with the client of that
    // time.
    m_Listening = false;
}

void MenuManager::Play() {
    Show(loadingUI, true);
    MultiplayerConnector::CreateInstance();
    Net::NetworkClient* client = NetworkService::Client();
    if (!client) {
        Log::Error("[MenuManager] - The game runs without the multiplayer service; play alone needs it");
        return;
    }
    if (!client->IsConnected() || client->OfflineMode()) {
        BeginOffline();
        return;
    }
    // Offline mode can only be switched on while disconnected.
    _pendingOffline = true;
    client->Disconnect();
}

void MenuManager::BeginOffline() {
    if (Net::NetworkClient* client = NetworkService::Client()) client->SetOfflineMode(true);
    StartRoutine(CreateRoomLater());
}

Routine MenuManager::CreateRoomLater() {
    co_await WaitForSeconds{kOfflineRoomDelay};
    CreateRoom();
}

void MenuManager::CreateRoom() {
    Net::NetworkClient* client = NetworkService::Client();
    // Time has passed since the request: the client may be gone, or an earlier press of Play may
    // already have led into a room.
    if (!client || client->InRoom()) return;
    Net::RoomOptions options;
    options.maxPlayers = 1;
    client->JoinOrCreateRoom("", options);
}

void MenuManager::PlayOnline() {
    Show(serversUI, false);
    Show(loadingUI, true);
    SceneManager::LoadScene(kServerListScene);
}

void MenuManager::Settings() {
    Show(menuUI, false);
    Show(settingsUI, true);
}

void MenuManager::Menu() {
    Show(menuUI, true);
    Show(settingsUI, false);
}

void MenuManager::OpenURL(const std::string& url) { Application::OpenURL(url); }

void MenuManager::Exit() { Application::Quit(); }

void MenuManager::OnConnectedToMaster() { Log::Info("offline enabled"); }

void MenuManager::OnDisconnected(Net::DisconnectCause, const std::string&) {
    if (!_pendingOffline) return;
    // Cleared before going on, so one press of Play is answered by one disconnect and later ones
    // are ignored.
    _pendingOffline = false;
    BeginOffline();
}

} // namespace Emberwild
