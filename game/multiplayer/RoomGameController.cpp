/*
 * Takes the local player from map load to a playable character and replaces that character on
 * respawn. Awake checks the connection and prepares the scene; Start then waits for the room,
 * picks a place with GetSpawnPoint and hands it to SpawnPlayer. SpawnPlayer instantiates the
 * character over the network, publishes it as GameController::LocalPlayer and only then binds
 * input, inventory, camera and panels. Respawn goes through the same path after removing the old
 * character. The room callbacks post chat lines or message boxes and leave the room when the
 * master changes.
 */
#include "game/multiplayer/RoomGameController.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/RichText.h"
#include "engine/terrain/TerrainData.h"
#include "engine/util/Random.h"
#include "engine/view/Camera.h"
#include "game/building/PlayerBuilder.h"
#include "game/building/gui/BuildingMenu.h"
#include "game/core/GameController.h"
#include "game/core/MessageManager.h"
#include "game/crafting/CraftingGUI.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/InventoryController.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/multiplayer/SpawnPoint.h"
#include "game/multiplayer/gui/ChatManager.h"
#include "game/multiplayer/gui/PlayersList.h"
#include "net/client/DisconnectCause.h"
#include "game/player/MouseLook.h"
#include "game/player/PlayerInputHandler.h"
#include "game/world/RaycastManager.h"
#include "game/items/gui/CharacterEquipment.h"
#include "game/items/gui/DamageGUI.h"
#include "game/items/gui/GUIController.h"
#include "game/items/gui/Hotbar.h"
#include "game/items/gui/PlayerStatsGUI.h"
#include "game/items/gui/PlayerVitalsGUI.h"
#include "game/items/gui/ScreenFader.h"
#include "game/player/PlayerStats.h"
#include "game/world/gui/CrosshairManager.h"

using namespace Engine;

namespace Emberwild {

void RoomGameController::Awake() {
    Net::NetworkClient* client = NetworkService::Client();
    // Offline play passes without a connection and only hides the player list and chat button.
    // Past this chain the client is known to be non-null, which the scene view lines rely on.
    if (client && client->OfflineMode()) {
        if (playersListPanel) playersListPanel->SetActive(false);
        if (playersList && playersList->panel) playersList->panel->SetActive(false);
        if (chatButton) chatButton->SetActive(false);
    } else if (!client || !client->IsConnected()) {
        SceneManager::LoadScene(0);
        return;
    }
    // The flag is set only if this controller added the view, so OnDestroy doesn't remove one that
    // was already there.
    if (!client->View(kSceneViewId)) m_SceneViewAdded = client->AddSceneView(kSceneViewId) != nullptr;
    GameController::WorldCamera = m_WorldCamera;
    if (PlayerPrefs::HasKey("draw_distance")) {
        // The preference is stored in hundreds of units: a saved 5 gives 500 for tree distance,
        // basemap distance and the camera's far plane.
        const float d = static_cast<float>(PlayerPrefs::GetInt("draw_distance") * 100);
        if (Terrain* terrain = Terrain::activeTerrain()) terrain->treeDistance = terrain->basemapDistance = d;
        if (m_WorldCamera)
            if (Camera* camera = m_WorldCamera->GetComponent<Camera>()) camera->farClipPlane = d;
    }
}

// Room callbacks are listened for only while the component is enabled.
void RoomGameController::OnEnable() { m_Client.Listen(this); }
void RoomGameController::OnDisable() { m_Client.Stop(); }

void RoomGameController::Announce(const std::string& text, bool local) const {
    if (chatManager) chatManager->DisplayMessage(text, ChatManager::kServerTag, "", "", local);
}

void RoomGameController::OnPlayerEnteredRoom(const Net::Player& player) {
    // The nickname is escaped so that markup typed into a name can't change the colour tags around
    // it.
    Announce("<color=cyan>" + RichText::Escape(player.nickname) + "</color> is connected", true);
}

void RoomGameController::OnPlayerLeftRoom(const Net::Player& player) {
    Announce("<color=#C0C0C0>" + RichText::Escape(player.nickname) + "</color> disconnected", true);
}

// A room lives only as long as its master: the new master leaves too.
void RoomGameController::OnMasterClientSwitched(const Net::Player& master) {
    Log::Info("[GameController] - Master client switched to " + master.nickname);
    MessageManager::Show("INFORMATION", "Server owner left the game");
    if (Net::NetworkClient* client = NetworkService::Client()) client->LeaveRoom();
}

void RoomGameController::OnDisconnected(Net::DisconnectCause cause, const std::string&) {
    MessageManager::Show("INFORMATION", std::string("Connection aborted.\nReason: ") + Net::DisconnectCauseName(cause));
}

// The list is static and would otherwise carry entries from this room into the next one.
void RoomGameController::OnLeftRoom() { PlayerManager::allPlayers.clear(); }

void RoomGameController::OnDestroy() {
    DetachWorldCamera();
    if (Net::NetworkClient* client = NetworkService::Client(); client && m_SceneViewAdded)
        client->RemoveSceneView(kSceneViewId);
}

void RoomGameController::Start() {
    if (m_PlayerPrefab.empty()) {
        Log::Error("Player Prefabs I was not assigned yet!");
        return;
    }
    StartRoutine(SpawnWhenInRoom());
}

// The client is fetched anew on each frame, so the wait also covers a client that doesn't exist
// yet.
Routine RoomGameController::SpawnWhenInRoom() {
    while (!NetworkService::Client() || !NetworkService::Client()->InRoom()) co_await NextFrame{};
    // SpawnPlayer is public and may have run during the wait; a second character must not be
    // created.
    if (m_Player) co_return;
    // The player save (saved position and look) arrives with its own issue;
    // until then every start is a fresh spawn.
    Vector3 position = Vector3::Zero();
    Vector3 rotation = Vector3::Zero();
    // Zero stands for "no position known", so a real position exactly at the origin would also be
    // replaced.
    if (position == Vector3::Zero()) GetSpawnPoint(position, rotation);
    SpawnPlayer(position, rotation);
}

// Sleeping bags come first, then spawn points, then the terrain centre. Each branch sets both
// outputs, so callers needn't initialise them.
void RoomGameController::GetSpawnPoint(Vector3& position, Vector3& rotation) const {
    std::vector<Transform*> bags;
    // Empty references are filtered out first, so the random index always picks from usable
    // entries.
    for (const Ref<Transform>& bag : GameController::SleepingBag)
        if (bag) bags.push_back(bag.Get());
    std::vector<SpawnPoint*> points;
    for (const Ref<SpawnPoint>& point : m_SpawnPoint)
        if (point) points.push_back(point.Get());
    if (!bags.empty()) {
        Transform* bag = bags[static_cast<std::size_t>(Random::Range(0, static_cast<int>(bags.size())))];
        position = bag->position();
        rotation = bag->eulerAngles();
    } else if (!points.empty()) {
        SpawnPoint* point = points[static_cast<std::size_t>(Random::Range(0, static_cast<int>(points.size())))];
        const Vector3 r = Random::insideUnitSphere();
        // Only x and z of the random offset are used, which keeps the marker's height. With a
        // SpawnRadius of 4 and r = (0.5, 0.3, -0.25), the player appears 2 units along x and -1
        // along z from the marker.
        position = point->transform().position() + Vector3{r.x * point->SpawnRadius, 0.0f, r.z * point->SpawnRadius};
        rotation = point->transform().eulerAngles();
    } else {
        Log::Warning("Doesn't have spawn point in scene - spawning at terrain centre.");
        position = GetTerrainCenterSpawn();
        rotation = Vector3::Zero();
    }
}

Vector3 RoomGameController::GetTerrainCenterSpawn() {
    const Terrain* terrain = Terrain::activeTerrain();
    if (!terrain || !terrain->terrainData()) return Vector3::Zero();
    const Vector3 origin = terrain->GetPosition();
    const Vector3 size = terrain->terrainData()->size();
    // Half the size is added to the terrain's position to reach the middle: an origin of -500 and
    // a size of 1000 give 0.
    Vector3 p{origin.x + size.x * 0.5f, 0.0f, origin.z + size.z * 0.5f};
    // The sampled height is added to the terrain's own y, plus one unit to start above the ground:
    // origin 0 and height 12 give 13.
    p.y = origin.y + terrain->SampleHeight(p) + 1.0f;
    return p;
}

// The engine's rotations take degrees, so the Euler angles go in as they are.
void RoomGameController::SpawnPlayer(Vector3 position, Vector3 eulerDegrees) {
    Log::Info("SpawnPlayer: " + m_PlayerPrefab);
    Net::NetworkClient* client = NetworkService::Client();
    // An empty result, from a missing client or a failed instantiation, falls through the lookups
    // below to the manager check.
    const std::optional<Net::InstantiationInfo> info =
        client ? client->Instantiate(m_PlayerPrefab, position, Quaternion::Euler(eulerDegrees), 0) : std::nullopt;
    NetworkService* service = NetworkService::Current();
    NetworkObject* identity = info && service ? service->Find(info->views.front()) : nullptr;
    PlayerManager* manager = identity ? identity->GetComponent<PlayerManager>() : nullptr;
    // Nothing has been published or bound at this point, so a failed spawn leaves the scene's
    // bindings as they were.
    if (!manager) return;
    m_Player = &manager->gameObject();
    // Must precede the SetPlayer calls without arguments below, which have no other way to be told
    // of the new character.
    GameController::LocalPlayer = manager->playerEventHandler;
    manager->m_GameController = this;
    if (m_WorldCamera && manager->worldCameraRoot) {
        m_WorldCamera->transform().SetParent(manager->worldCameraRoot.Get(), false);
        // The camera is parented without keeping its world pose, then its local position and
        // rotation are reset, so it sits exactly on the character's camera root.
        m_WorldCamera->transform().SetLocalPosition(Vector3::Zero());
        m_WorldCamera->transform().SetLocalRotation(Quaternion::Identity());
    }
    if (manager->raycastManager && m_WorldCamera)
        manager->raycastManager->WorldCamera = m_WorldCamera->GetComponent<Camera>();
    if (playerInputHandler) playerInputHandler->SetPlayer(manager->playerEventHandler.Get());
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->SetPlayer(manager->playerEventHandler.Get());
    if (crosshairManager) crosshairManager->SetPlayer();
    // Hands over the spawn rotation's pitch (x) and yaw (y) as the look angles; roll is dropped.
    if (manager->mouseLook) manager->mouseLook->SetLastAngle({eulerDegrees.x, eulerDegrees.y});
    if (playerBuilder) playerBuilder->SetPlayer();
    if (buildingMenu) buildingMenu->SetPlayer();
    if (GUISystem::CraftingGUI* crafting = GUISystem::CraftingGUI::Instance())
        crafting->SetPlayer(manager->playerEventHandler.Get(), manager->mouseLook.Get());
    BindPanels(*manager);
}

// Each panel reads GameController::LocalPlayer, published above.
void RoomGameController::BindPanels(PlayerManager& manager) {
    if (GUISystem::GUIController* gui = GUISystem::GUIController::Instance())
        gui->SetPlayer(manager.playerEventHandler.Get());
    // This panel keeps a pointer to the manager itself, so it has to be set again for each new
    // character; Respawn gets that by going through SpawnPlayer.
    if (characterEquipment) characterEquipment->playerManager = &manager;
    if (manager.playerStats) manager.playerStats->SetPlayer();
    if (playerVitalsGUI) playerVitalsGUI->SetPlayer();
    if (playerStatsGUI) playerStatsGUI->SetPlayer();
    if (hotbar) hotbar->SetPlayer();
    if (damageGUI) damageGUI->SetPlayer();
    if (screenFader) screenFader->SetPlayer();
}

// The world camera belongs to the scene: it leaves the character before the character goes.
void RoomGameController::DetachWorldCamera() {
    // Keeps the world pose, so the view doesn't jump when the camera is released. With no parent
    // nothing happens, so both Respawn and OnDestroy can call it.
    if (m_WorldCamera && m_WorldCamera->transform().parent()) m_WorldCamera->transform().SetParent(nullptr, true);
}

void RoomGameController::Respawn() {
    Net::NetworkClient* client = NetworkService::Client();
    DetachWorldCamera();
    // The old character is destroyed by its view id through the client before the new one is
    // instantiated.
    if (client && m_Player)
        if (const NetworkObject* identity = m_Player->GetComponent<NetworkObject>()) client->Destroy(identity->viewId);
    Vector3 position, rotation;
    GetSpawnPoint(position, rotation);
    const std::string nickname = client ? client->Nickname() : std::string{};
    Announce("<color=cyan>" + RichText::Escape(nickname) + "</color> is respawned", false);
    SpawnPlayer(position, rotation);
}

} // namespace Emberwild
