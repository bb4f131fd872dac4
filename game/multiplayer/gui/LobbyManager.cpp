/*
 * Drives the server list from connection to join. OnEnable subscribes to client events and either
 * joins the lobby or starts the token wait that ends in Connect; OnConnectedToMaster then joins
 * the lobby, and OnRoomListUpdate stores the rooms. Only the first list after a refresh is drawn
 * by itself, which roomListReceived tracks. A join shows the loading overlay, waits, then asks the
 * server; the failure and disconnect callbacks take the overlay down.
 */
#include "game/multiplayer/gui/LobbyManager.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEditing.h"
#include "engine/util/Random.h"
#include "game/core/MessageManager.h"
#include "game/multiplayer/MultiplayerConnector.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/gui/LobbyPasswordPanel.h"
#include "game/multiplayer/gui/LobbyRoomEntry.h"
#include "net/client/DisconnectCause.h"

using namespace Engine;

namespace Emberwild {
namespace {

// Offline mode counts as not connected, whatever the client itself reports.
bool IsConnected() {
    const Net::NetworkClient* client = NetworkService::Client();
    return client && client->IsConnected() && !client->OfflineMode();
}

std::string LowerAscii(std::string text) {
    // The cast to unsigned char matters: tolower is undefined for the negative values that bytes
    // above 127 can have as char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string TrimSpaces(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    // For "  Ann " begin is 2 and the last letter is at 4, so 3 characters are kept.
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

} // namespace

void LobbyManager::Show(const Ref<GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

void LobbyManager::OnEnable() {
    Net::NetworkClient* client = NetworkService::Client();
    if (!client) return;
    m_Client.Listen(this);
    // Offline mode has to end before the connection test below, which would otherwise judge the
    // offline session.
    if (client->OfflineMode()) client->Disconnect(); // leaves offline mode
    client->SetOfflineMode(false);
    // An existing connection won't raise OnConnectedToMaster again, so the lobby is joined
    // directly.
    if (client->IsConnected())
        client->JoinLobby(MultiplayerConnector::Lobby().name);
    else
        ConnectWhenAuthReady();
    const std::string stored = PlayerPrefs::GetString("nickname");
    if (stored.empty())
        ChangeNickname(""); // a new player gets a generated name, never an empty one
    else
        client->SetNickname(stored);
}

void LobbyManager::OnDisable() { m_Client.Stop(); }

void LobbyManager::ConnectWhenAuthReady() {
    // Stops a wait already running, so repeated calls lead to one Connect rather than several.
    if (connectRoutine) StopRoutine(connectRoutine);
    connectRoutine = StartRoutine(WaitForToken());
}

Routine LobbyManager::WaitForToken() {
    Show(loadingIndicator, true);
    // Without an account there is no token to wait for. With one, the wait is bounded and Connect
    // follows even if the token never came.
    if (MultiplayerConnector::HasAccount()) {
        float waited = 0.0f;
        while (!MultiplayerConnector::AccountTokenReady() && waited < kTokenWait) {
            waited += Time::unscaledDeltaTime();
            co_await NextFrame{};
        }
    }
    connectRoutine = {};
    Connect();
}

void LobbyManager::Connect() { MultiplayerConnector::Instance()->Connect(); }

void LobbyManager::RefreshServerList() {
    // When connected, the last stored list is redrawn at once and DisplayServersList sets the flag
    // back to true. Otherwise it stays false, so the first list after reconnecting gets drawn.
    roomListReceived = false;
    Show(loadingIndicator, true);
    if (IsConnected()) {
        DisplayServersStats();
        DisplayServersList();
        return;
    }
    Show(noServerFound, false);
    Show(connectionFailed, false);
    Connect();
}

// Matches any part of the name, ignoring ASCII case: "AR" finds "Arena". An empty filter matches
// every room and so restores the full list.
void LobbyManager::SearchFilter(const std::string& filter) {
    DestroyRows();
    const std::string wanted = LowerAscii(filter);
    for (const Net::RoomInfo& room : roomsList)
        if (LowerAscii(room.name).find(wanted) != std::string::npos) DrawRoomListButton(room);
    Show(noServerFound, m_Rows.empty());
}

void LobbyManager::JoinRoom(const Net::RoomInfo& room, const std::string& passwordDigest) {
    ShowLoadingUI(true);
    StartRoutine(JoinLater(room, passwordDigest));
}

// Room and digest are copies, since the caller's row or list may be gone after the delay. The
// connection may be too, which is why _JoinRoom tests it again.
Routine LobbyManager::JoinLater(Net::RoomInfo room, std::string digest) {
    co_await WaitForSeconds{kJoinDelay};
    _JoinRoom(room, digest);
}

void LobbyManager::_JoinRoom(const Net::RoomInfo& room, const std::string& digest) {
    Net::NetworkClient* client = NetworkService::Client();
    if (client && IsConnected()) {
        // Remembered so that OnJoinRoomFailed can send a wrong password back to the prompt; a join
        // without a digest clears any older name.
        m_PasswordRoom = digest.empty() ? std::string{} : room.name;
        client->JoinRoom(room.name, digest);
        return;
    }
    // No callback would ever release the overlay of this join.
    ShowLoadingUI(false);
    ShowError("Connection state: Disconnected");
    Connect();
}

void LobbyManager::DisplayPasswordWindow(const Net::RoomInfo& room) {
    if (!passwordWindow) return;
    passwordWindow->gameObject().SetActive(true);
    passwordWindow->InitWindow(room);
}

void LobbyManager::Disconnect() {
    DestroyRows();
    if (serversStats) serversStats->text = "- servers\n- players";
    roomListReceived = false;
    Show(loadingIndicator, true);
    Show(noServerFound, false);
    Show(connectionFailed, false);
    // Comes last because OnDisconnected hides the indicator and shows the failure notice; the
    // lines above would undo that if they ran after it.
    if (Net::NetworkClient* client = NetworkService::Client(); client && client->IsConnected()) client->Disconnect();
}

void LobbyManager::ShowError(const std::string& s) { MessageManager::Show("ERROR", s); }

// Offline the name goes straight to the room service, which cuts every
// connection of a client whose name is over 64 bytes: so it is trimmed and
// held to 3-25 characters (and 64 bytes, for wide characters) here.
void LobbyManager::ChangeNickname(const std::string& nick) {
    std::string name = TrimSpaces(nick);
    if (name.empty()) name = "Survivor" + std::to_string(Random::Range(1000, 9999));
    const int length = TextEditing::CodePointCount(name);
    // Both limits are needed: 25 characters of four bytes each pass the character count but take
    // 100 bytes. A refused name leaves the stored one unchanged.
    if (length < kMinNickname || length > kMaxNickname || name.size() > kMaxNicknameBytes) {
        ShowError("Nickname must be 3-25 characters");
        return;
    }
    PlayerPrefs::SetString("nickname", name);
    if (Net::NetworkClient* client = NetworkService::Client()) client->SetNickname(name);
}

void LobbyManager::DisplayServersStats() {
    int players = 0;
    for (const Net::RoomInfo& room : roomsList) players += room.playerCount;
    if (serversStats)
        serversStats->text = std::to_string(roomsList.size()) + " servers\n" + std::to_string(players) + " players";
}

void LobbyManager::DisplayServersList() {
    roomListReceived = true;
    Show(loadingIndicator, false);
    DestroyRows();
    for (const Net::RoomInfo& room : roomsList) DrawRoomListButton(room);
    Show(noServerFound, roomsList.empty());
    if (serverListRect) {
        // The content is sized by hand from the room count, so 5 rooms make it 200 pixels high,
        // and it goes back to the top.
        serverListRect->SetSizeDelta({0.0f, kRowHeight * static_cast<float>(roomsList.size())});
        serverListRect->SetAnchoredPosition({0.0f, 0.0f});
    }
    if (serversScrollRect) serversScrollRect->StopMovement();
}

void LobbyManager::DrawRoomListButton(const Net::RoomInfo& room) {
    if (!serverEntryPrefab || !serverListRect) return;
    GameObject* row = GameObject::Instantiate(*serverEntryPrefab, &serverListRect->transform(), false);
    row->SetActive(true); // the template waits inactive
    LobbyRoomEntry* entry = row->GetComponent<LobbyRoomEntry>();
    if (!entry) return;
    // The row gets this manager along with its room, so it can call back for a join or the
    // password prompt.
    entry->Populate(this, room);
    m_Rows.push_back(entry);
}

// Destruction waits for the end of the frame: the rows go inactive now so
// that neither the layout nor a second redraw in the same frame sees them.
void LobbyManager::DestroyRows() {
    for (const Ref<LobbyRoomEntry>& row : m_Rows) {
        if (!row) continue;
        row->gameObject().SetActive(false);
        Object::Destroy(&row->gameObject());
    }
    m_Rows.clear();
}

std::vector<LobbyRoomEntry*> LobbyManager::Rows() const {
    std::vector<LobbyRoomEntry*> rows;
    for (const Ref<LobbyRoomEntry>& row : m_Rows)
        if (row) rows.push_back(row.Get());
    return rows;
}

// The flag behind joining() changes together with the overlay, so use this rather than Show for
// loadingUI.
void LobbyManager::ShowLoadingUI(bool show) {
    m_Joining = show;
    Show(loadingUI, show);
}

void LobbyManager::OnConnectedToMaster() {
    Log::Info("OnConnectedToMaster");
    if (Net::NetworkClient* client = NetworkService::Client()) client->JoinLobby(MultiplayerConnector::Lobby().name);
}

void LobbyManager::OnRoomListUpdate(const std::vector<Net::RoomInfo>& list) {
    // Stored even when it isn't drawn, so SearchFilter and the next refresh work on the newest
    // list.
    roomsList = list;
    if (roomListReceived) return; // shown after the next refresh
    DisplayServersStats();
    DisplayServersList();
}

void LobbyManager::OnJoinRoomFailed(Net::JoinError code, const std::string& message) {
    ShowLoadingUI(false);
    // Taken and cleared in one step, so a later failure of another join can't reopen the prompt
    // for this room.
    const std::string passwordRoom = std::exchange(m_PasswordRoom, {});
    if (code == Net::JoinError::WrongPassword && !passwordRoom.empty() && passwordWindow) {
        passwordWindow->WrongPassword(passwordRoom);
        return;
    }
    MessageManager::Show("CONNECTION FAILED", "Error: " + message);
}

// A refused create (or host's join-or-create) reaches the player as a refused join does.
void LobbyManager::OnCreateRoomFailed(Net::JoinError, const std::string& message) {
    ShowLoadingUI(false);
    m_PasswordRoom.clear();
    MessageManager::Show("CONNECTION FAILED", "Error: " + message);
}

void LobbyManager::OnDisconnected(Net::DisconnectCause cause, const std::string&) {
    Show(loadingIndicator, false);
    Show(connectionFailed, true);
    // A join cut off by the disconnect may get no failure callback of its own, so the overlay is
    // released here as well.
    ShowLoadingUI(false);
    DestroyRows();
    Log::Warning(std::string("OnDisconnected. Cause: ") + Net::DisconnectCauseName(cause));
}

} // namespace Emberwild
