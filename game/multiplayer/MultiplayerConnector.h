#pragma once
// The one place that opens and closes the multiplayer connection, carries
// the backend's token into it and turns room joins and leaves into scene
// loads: the map on a join, the main menu on a leave. Persistent.
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "net/client/ClientListener.h"

namespace Emberwild {

struct TypedLobby {
    std::string name;
    int type = 0; // the service's default lobby type
};

class MultiplayerConnector : public Engine::Component, public Net::ClientListener {
public:
    static constexpr int kMenuScene = 0;
    static constexpr int kMapScene = 1;

    static MultiplayerConnector* Instance();
    static void CreateInstance();
    static const TypedLobby& Lobby();

    // The backend account hands out its id and token through this; empty
    // strings mean it has none yet.
    using AccountToken = std::function<std::pair<std::string, std::string>()>;
    static void SetAccountTokenSource(AccountToken source) { s_AccountToken = std::move(source); }
    static bool HasAccount() { return static_cast<bool>(s_AccountToken); }
    static bool AccountTokenReady() { return s_AccountToken && !s_AccountToken().second.empty(); }
    static void ApplyPlayFabAuth(const std::string& playFabId, const std::string& photonToken);
    static void ApplyPlayFabAuthFromManager();

    void Connect();
    void Connect(const std::string& region);
    void Disconnect();

    void OnCreatedRoom() override;
    void OnJoinedRoom() override;
    void OnDisconnected(Net::DisconnectCause cause, const std::string& reason) override;
    void OnLeftRoom() override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(int buildIndex);
    bool PrepareConnect();

    static inline Engine::Ref<MultiplayerConnector> s_Instance;
    static inline AccountToken s_AccountToken;
    bool m_Listening = false;
    bool m_HookRegistered = false;
};

} // namespace Emberwild
