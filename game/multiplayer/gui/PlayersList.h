#pragma once
// The players of the room, rebuilt on every arrival and departure; the
// master kicks from it. Kicks travel as "KickRPC" on the scene view kViewId
// to the kicked player, and as the service's own kick, which removes the
// player whether or not its game obeys the call.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/multiplayer/ClientSubscription.h"
#include "net/client/ClientListener.h"
#include "net/client/RpcInfo.h"

namespace Engine {
class GameObject;
class RectTransform;
} // namespace Engine

namespace Emberwild {

class ChatManager;
class PlayerEntry;

class PlayersList : public Engine::Component, public Net::ClientListener {
public:
    static constexpr Net::ViewId kViewId = 3;

    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Engine::RectTransform> playersListRoot;
    Engine::Ref<Engine::GameObject> playerEntry; // an inactive row with a PlayerEntry, copied per player
    Engine::Ref<ChatManager> chatManager;

    void UpdatePlayersList();
    void KickPlayer(const Net::Player& player);
    void KickRPC(const Net::RpcInfo& info);
    // Rows drawn now, in order.
    std::vector<PlayerEntry*> Rows() const;

    void OnPlayerEnteredRoom(const Net::Player&) override { UpdatePlayersList(); }
    void OnPlayerLeftRoom(const Net::Player&) override { UpdatePlayersList(); }

protected:
    void Awake() override;
    void Start() override { UpdatePlayersList(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void DrawPlayerListEntry(const Net::Player& player);
    std::vector<Engine::Ref<PlayerEntry>> m_Rows;
    ClientSubscription m_Client;
};

} // namespace Emberwild
