#pragma once
// The main menu: the terms window until accepted, play alone (an offline
// one-player room, 2 seconds after offline mode is on) and play online.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "net/client/ClientListener.h"

namespace Engine {
class GameObject;
}

namespace Emberwild {

class MenuManager : public Engine::Component, public Net::ClientListener {
public:
    static constexpr float kOfflineRoomDelay = 2.0f; // seconds of game time
    static constexpr int kServerListScene = 2;

    Engine::Ref<Engine::GameObject> menuUI;
    Engine::Ref<Engine::GameObject> serversUI;
    Engine::Ref<Engine::GameObject> settingsUI;
    Engine::Ref<Engine::GameObject> loadingUI;
    Engine::Ref<Engine::GameObject> termsPrivacyWindow;

    void Play();
    void BeginOffline();
    void CreateRoom();
    void PlayOnline();
    void Settings();
    void Menu();
    void OpenURL(const std::string& url);
    void Exit();

    void OnConnectedToMaster() override;
    void OnDisconnected(Net::DisconnectCause cause, const std::string& reason) override;

    bool pendingOffline() const { return _pendingOffline; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine CreateRoomLater();
    static void Show(const Engine::Ref<Engine::GameObject>& object, bool show);

    bool _pendingOffline = false;
    bool m_Listening = false;
};

} // namespace Emberwild
