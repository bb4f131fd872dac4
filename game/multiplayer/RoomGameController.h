#pragma once
// The map's room play: when the map loads inside a room it spawns the
// local character by network instantiation at a spawn point, binds the
// scene's systems to it and publishes the class-level lookups of
// GameController. A map opened with no connection goes back to the menu.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "base/math/Vector3.h"
#include "game/multiplayer/ClientSubscription.h"
#include "net/client/ClientListener.h"

namespace Engine {
class Camera;
class GameObject;
} // namespace Engine

namespace Emberwild {

class ChatManager;
class PlayerInputHandler;
class PlayersList;
class PlayerManager;
class SpawnPoint;
namespace GUISystem {
class CharacterEquipment;
class CrosshairManager;
class DamageGUI;
class Hotbar;
class PlayerStatsGUI;
class PlayerVitalsGUI;
class ScreenFader;
class BuildingMenu;
} // namespace GUISystem
namespace Building {
class PlayerBuilder;
}

class RoomGameController : public Engine::Component, public Net::ClientListener {
public:
    static constexpr int kSceneViewId = 1;

    std::string m_PlayerPrefab = "Player"; // the template, network-instantiated by its name
    Engine::Ref<Engine::GameObject> m_WorldCamera;
    std::vector<Engine::Ref<SpawnPoint>> m_SpawnPoint;
    Engine::Ref<PlayerInputHandler> playerInputHandler;
    Engine::Ref<GUISystem::CrosshairManager> crosshairManager;
    Engine::Ref<GUISystem::PlayerStatsGUI> playerStatsGUI;
    Engine::Ref<GUISystem::PlayerVitalsGUI> playerVitalsGUI;
    Engine::Ref<GUISystem::CharacterEquipment> characterEquipment;
    Engine::Ref<GUISystem::DamageGUI> damageGUI;
    Engine::Ref<GUISystem::Hotbar> hotbar;
    Engine::Ref<GUISystem::ScreenFader> screenFader;
    Engine::Ref<Building::PlayerBuilder> playerBuilder; // on the map's "Building" object
    Engine::Ref<GUISystem::BuildingMenu> buildingMenu;
    Engine::Ref<Engine::GameObject> playersListPanel;
    Engine::Ref<Engine::GameObject> chatButton;
    Engine::Ref<PlayersList> playersList;
    Engine::Ref<ChatManager> chatManager;

    Engine::GameObject* player() const { return m_Player.Get(); }
    void SpawnPlayer(Engine::Vector3 position, Engine::Vector3 eulerDegrees);
    void Respawn();
    void GetSpawnPoint(Engine::Vector3& position, Engine::Vector3& rotation) const;
    static Engine::Vector3 GetTerrainCenterSpawn();

    void OnPlayerEnteredRoom(const Net::Player& player) override;
    void OnPlayerLeftRoom(const Net::Player& player) override;
    void OnMasterClientSwitched(const Net::Player& master) override;
    void OnDisconnected(Net::DisconnectCause cause, const std::string& reason) override;
    void OnLeftRoom() override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Announce(const std::string& text, bool local) const;
    Engine::Routine SpawnWhenInRoom();
    void DetachWorldCamera();
    void BindPanels(PlayerManager& manager);

    Engine::Ref<Engine::GameObject> m_Player;
    bool m_SceneViewAdded = false;
    ClientSubscription m_Client;
};

} // namespace Emberwild
