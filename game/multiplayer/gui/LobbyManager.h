#pragma once
// The server list (scene 2): connects once the backend token is there (or
// after 6 s of real time), joins the game's lobby, draws the rooms with a
// summary, filters them by name and joins them, through the password
// prompt for private rooms. Also changes the player's nickname.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/multiplayer/ClientSubscription.h"
#include "net/client/ClientListener.h"

namespace Engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
} // namespace Engine

namespace Emberwild {

class LobbyPasswordPanel;
class LobbyRoomEntry;

class LobbyManager : public Engine::Component, public Net::ClientListener {
public:
    static constexpr float kTokenWait = 6.0f;  // seconds of real time
    static constexpr float kJoinDelay = 2.0f;  // seconds of game time
    static constexpr float kRowHeight = 40.0f; // pixels
    static constexpr int kMinNickname = 3;     // characters
    static constexpr int kMaxNickname = 25;
    static constexpr std::size_t kMaxNicknameBytes = 64; // the room service's limit    // characters

    Engine::Ref<Engine::ScrollRect> serversScrollRect;
    Engine::Ref<Engine::RectTransform> serverListRect;
    Engine::Ref<Engine::GameObject> serverEntryPrefab; // an inactive object carrying LobbyRoomEntry, copied per row
    Engine::Ref<Engine::GameObject> loadingIndicator;
    Engine::Ref<Engine::GameObject> noServerFound;
    Engine::Ref<Engine::GameObject> connectionFailed;
    Engine::Ref<LobbyPasswordPanel> passwordWindow;
    Engine::Ref<Engine::GameObject> loadingUI;
    Engine::Ref<Engine::Text> serversStats;
    bool roomListReceived = false;
    std::vector<Net::RoomInfo> roomsList;
    Engine::RoutineHandle connectRoutine;

    void ConnectWhenAuthReady();
    void Connect();
    void RefreshServerList();
    void SearchFilter(const std::string& filter);
    // With a digest for a private room; the server checks it.
    void JoinRoom(const Net::RoomInfo& room, const std::string& passwordDigest = {});
    void DisplayPasswordWindow(const Net::RoomInfo& room);
    void Disconnect();
    static void ShowError(const std::string& s);
    void ChangeNickname(const std::string& nick);
    void DisplayServersStats();
    void DisplayServersList();

    // Rows drawn now, in order (rows being destroyed are left out).
    std::vector<LobbyRoomEntry*> Rows() const;
    bool joining() const { return m_Joining; }

    void OnConnectedToMaster() override;
    void OnRoomListUpdate(const std::vector<Net::RoomInfo>& list) override;
    void OnJoinRoomFailed(Net::JoinError code, const std::string& message) override;
    void OnCreateRoomFailed(Net::JoinError code, const std::string& message) override;
    void OnDisconnected(Net::DisconnectCause cause, const std::string& reason) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine WaitForToken();
    Engine::Routine JoinLater(Net::RoomInfo room, std::string digest);
    void _JoinRoom(const Net::RoomInfo& room, const std::string& digest);
    void DrawRoomListButton(const Net::RoomInfo& room);
    void DestroyRows();
    void ShowLoadingUI(bool show);
    static void Show(const Engine::Ref<Engine::GameObject>& object, bool show);

    std::vector<Engine::Ref<LobbyRoomEntry>> m_Rows;
    std::string m_PasswordRoom; // the room whose digest went with the pending join
    bool m_Joining = false;
    ClientSubscription m_Client;
};

} // namespace Emberwild
