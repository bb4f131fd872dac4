#include "content/map/ForestScene.h"

#include <cmath>

#include "content/map/ForestHud.h"
#include "content/map/ForestLayout.h"
#include "content/map/ForestTerrain.h"
#include "content/map/ForestWorld.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/view/Camera.h"
#include "engine/view/Light.h"
#include "engine/view/RenderSettings.h"
#include "content/items/ShippedItemDatabase.h"
#include "game/core/GameController.h"
#include "content/screens/InventoryScreen.h"
#include "content/screens/BuildingMenuScreen.h"
#include "content/screens/LoadingOverlayScreen.h"
#include "engine/audio/AudioSource.h"
#include "game/building/BuildingHelpers.h"
#include "game/building/PlayerBuilder.h"
#include "game/building/gui/BuildingMenu.h"
#include "game/items/InventoryController.h"
#include "game/multiplayer/RoomGameController.h"
#include "game/multiplayer/SpawnPoint.h"
#include "game/player/PlayerInputHandler.h"
#include "game/world/gui/CrosshairManager.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

void SetUpLighting() {
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.66f, 0.72f, 0.78f, 1.0f};
    RenderSettings::fogStartDistance = 40.0f;
    RenderSettings::fogEndDistance = 220.0f;
    RenderSettings::ambientLight = {0.45f, 0.48f, 0.55f, 1.0f};
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({50.0f, -35.0f, 0.0f});
    Light* light = sun->AddComponent<Light>();
    light->type = Light::Type::Directional;
    light->color = {1.0f, 0.95f, 0.85f};
    light->intensity = 0.95f;
    light->shadows = Light::Shadows::Soft;
}

GameObject* MakeWorldCamera() {
    GameObject* object = GameObject::Create("WorldCamera");
    object->SetTag("MainCamera");
    Camera* camera = object->AddComponent<Camera>();
    camera->farClipPlane = 400.0f;
    camera->nearClipPlane = 0.1f;
    camera->fieldOfView = 65.0f;
    object->AddComponent<AudioListener>();
    return object;
}

std::vector<Ref<SpawnPoint>> MakeSpawnPoints() {
    std::vector<Ref<SpawnPoint>> points;
    int index = 0;
    for (Vector3 p : ForestLayout::kSpawnPoints) {
        GameObject* marker = GameObject::Create("SpawnPoint" + std::to_string(index++));
        p.y = ForestHeight(p.x, p.z) + 0.05f;
        marker->transform().SetPosition(p);
        SpawnPoint* point = marker->AddComponent<SpawnPoint>();
        point->SpawnRadius = 1.0f;
        points.emplace_back(point);
    }
    return points;
}

// The item database is loaded once per process; the map's inventory holds the
// player's items and shows them on the inventory screen (grids, hotbar, icons).
void BuildInventory() {
    static const std::shared_ptr<const ItemDatabase> database = LoadShippedItemDatabase();
    GameController::ItemDatabase = database;
    InventoryScreen::CreateController(InventoryScreen::Build({.Database = database}));
}

// The builders live on the map, bound to each new character, so the world
// save can place pieces before one exists; placed pieces gather under "Buildings".
Building::PlayerBuilder* BuildBuilders() {
    GameObject* holder = GameObject::Create("Buildings");
    GameObject* building = GameObject::Create("Building");
    auto* helpers = building->AddComponent<Building::BuildingHelpers>();
    helpers->buildingsParent = &holder->transform();
    auto* builder = building->AddComponent<Building::PlayerBuilder>();
    builder->m_BuildingHelpers = helpers;
    builder->m_AudioSource = building->AddComponent<AudioSource>();
    return builder;
}

void BuildForest() {
    SetUpLighting();
    BuildInventory();
    BuildForestWorld();
    GameObject* worldCamera = MakeWorldCamera();
    const ForestHud hud = BuildForestHud();
    GameObject* controller = GameObject::Create("GameController");
    RoomGameController* room = controller->AddComponent<RoomGameController>();
    room->m_WorldCamera = worldCamera;
    room->m_SpawnPoint = MakeSpawnPoints();
    room->playerInputHandler = hud.input;
    room->crosshairManager = hud.crosshair;
    room->playerBuilder = BuildBuilders();
    room->buildingMenu = BuildingMenuScreen::Build(
        {.ControlButtons = hud.controlButtons, .BuildButtons = hud.buildButtons, .Hotbar = GameObject::Find("Hotbar")});
    LoadingOverlayScreen::Build();
}

} // namespace

void RegisterForestScene(int buildIndex) { SceneManager::RegisterScene(buildIndex, &BuildForest); }

} // namespace Emberwild::Content
