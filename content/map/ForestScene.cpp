/*
 * Assembles the whole map scene in one function, BuildForest, which is registered with the scene
 * manager under a build index. Small helpers each create one part, such as the light, the camera,
 * the inventory or the spawn points, and BuildForest wires the results into the RoomGameController
 * and the other components that need them. The order follows those pointers: the inventory and the
 * game screen come before the code that binds them, and the world camera before the pause
 * background that looks up its effects.
 */
#include "content/map/ForestScene.h"

#include <cmath>

#include "content/map/ForestCrates.h"
#include "content/map/ForestDayNight.h"
#include "content/map/ForestGathering.h"
#include "content/map/ForestHud.h"
#include "content/map/PauseScreen.h"
#include "content/map/ShopScreen.h"
#include "game/online/PurchasesManager.h"
#include "content/map/NoticesView.h"
#include "content/map/ForestLayout.h"
#include "content/map/ForestTerrain.h"
#include "content/map/ForestWorld.h"
#include "content/map/RoomPanels.h"
#include "content/sounds/GameSounds.h"
#include "game/items/gui/DamageGUI.h"
#include "game/items/gui/PlayerVitalsGUI.h"
#include "game/items/gui/ScreenFader.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "game/core/AudioUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/view/Camera.h"
#include "engine/view/CameraEffects.h"
#include "engine/ui/Image.h"
#include "content/ui/Widgets.h"
#include "engine/view/RenderSettings.h"
#include "content/items/ShippedItemDatabase.h"
#include "content/surfaces/ShippedSurfaces.h"
#include "engine/audio/AudioSource.h"
#include "game/core/AudioUtils.h"
#include "game/core/GameController.h"
#include "game/core/GameLayers.h"
#include "content/screens/CraftingScreen.h"
#include "game/core/MessageDisplayer.h"
#include "content/screens/InventoryScreen.h"
#include "content/screens/BuildingMenuScreen.h"
#include "content/screens/LoadingOverlayScreen.h"
#include "engine/audio/AudioSource.h"
#include "game/building/BuildingHelpers.h"
#include "game/building/PlayerBuilder.h"
#include "game/building/gui/BuildingMenu.h"
#include "game/items/InventoryController.h"
#include "game/multiplayer/RoomGameController.h"
#include "game/persistence/PlayerSave.h"
#include "game/persistence/SceneSave.h"
#include "game/multiplayer/SpawnPoint.h"
#include "game/multiplayer/gui/ChatManager.h"
#include "game/multiplayer/gui/PlayersList.h"
#include "game/player/PlayerInputHandler.h"
#include "game/player/PlayerPauseHandler.h"
#include "game/world/gui/CrosshairManager.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

// Reset comes first because these settings are static and would otherwise keep whatever was set
// before this scene; called later, it would wipe the fog and ambient values set here.
void SetUpLighting() {
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.66f, 0.72f, 0.78f, 1.0f};
    RenderSettings::ambientLight = {0.45f, 0.48f, 0.55f, 1.0f};
    BuildDayNight();
}

GameObject* MakeWorldCamera() {
    GameObject* object = GameObject::Create("WorldCamera");
    object->SetTag("MainCamera");
    Camera* camera = object->AddComponent<Camera>();
    camera->farClipPlane = 400.0f;
    camera->nearClipPlane = 0.1f;
    camera->fieldOfView = 65.0f;
    // Clears the FirstPerson bit alone; the other layers stay as the camera had them.
    camera->cullingMask &= ~(1u << GameLayers::FirstPerson); // the held items have their own camera
    object->AddComponent<AudioListener>();
    // Behind the open inventory (switched by the pause handler).
    object->AddComponent<DepthOfField>()->SetEnabled(false);
    ColorCorrectionCurves* curves = object->AddComponent<ColorCorrectionCurves>();
    curves->saturation = 0.55f;
    curves->brightness = 0.8f;
    curves->SetEnabled(false);
    return object;
}

// Under the inventory screen's canvas, over the game screen's.
void AddPauseBackground(GameObject& worldCamera) {
    GameObject* canvas = MakeCanvas("PauseBackground", 5);
    Image* dim = MakePanel("Dim", *canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}},
                           {0.0f, 0.0f, 0.0f, 0.35f});
    // Without this the full-screen image would take the pointer events meant for the screen
    // beneath it while it is shown.
    dim->raycastTarget = false;
    dim->gameObject().SetActive(false);
    PlayerPauseHandler* pause = canvas->AddComponent<PlayerPauseHandler>();
    // Both effects are looked up on the camera object, so MakeWorldCamera has to have added them
    // before this runs.
    pause->m_DOF = worldCamera.GetComponent<DepthOfField>();
    pause->m_ColorCorrectionCurves = worldCamera.GetComponent<ColorCorrectionCurves>();
    pause->m_Background = &dim->gameObject();
}

// Makes one marker per layout entry, in the layout's order and named SpawnPoint0 to SpawnPoint2.
std::vector<Ref<SpawnPoint>> MakeSpawnPoints() {
    std::vector<Ref<SpawnPoint>> points;
    int index = 0;
    for (Vector3 p : ForestLayout::kSpawnPoints) {
        GameObject* marker = GameObject::Create("SpawnPoint" + std::to_string(index++));
        // The layout gives y as 0. The loop works on a copy of the point, which gets the ground
        // height here plus 5 cm to keep it just clear of the surface.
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
InventoryScreen BuildInventory(GUISystem::CraftingGUI*& crafting, ShopScreen& shop) {
    // A function-level static is initialised on the first call only, so building the map again
    // reuses the same shared database.
    static const std::shared_ptr<const ItemDatabase> database = LoadShippedItemDatabase();
    GameController::ItemDatabase = database;
    RegisterGatheringTemplates(*database);
    InventoryScreen screen = InventoryScreen::Build({.Database = database});
    // The crafting screen and the shop go back to the caller through the reference parameters; the
    // return value carries the inventory screen.
    crafting = CraftingScreen::Build(screen).Gui.Get();
    shop = BuildShopScreen(screen);
    // The controller is created last because it takes the donate button, which exists only once
    // the shop screen is built.
    InventoryScreen::CreateController(screen, {.DonateButton = shop.ShopButton});
    return screen;
}

// Hands the room the widgets of two separate screens: vitals, damage and fader come from the game
// screen, while hotbar, stats and character equipment come from the inventory screen.
void BindPanels(RoomGameController& room, const InventoryScreen& screen, const ForestHud& hud) {
    room.playerVitalsGUI = hud.panels.vitals;
    room.damageGUI = hud.panels.damage;
    room.screenFader = hud.panels.fader;
    room.hotbar = screen.Hotbar;
    room.playerStatsGUI = screen.Stats;
    room.characterEquipment = screen.Character;
    // This assignment replaces the hotbar's whole list of aim buttons, leaving the game screen's
    // button as the single entry.
    if (screen.Hotbar && hud.aimButton) screen.Hotbar->m_AimButtons = {hud.aimButton};
}

// The builders live on the map, bound to each new character, so the world
// save can place pieces before one exists; placed pieces gather under "Buildings".
Building::PlayerBuilder* BuildBuilders() {
    GameObject* holder = GameObject::Create("Buildings");
    GameObject* building = GameObject::Create("Building");
    auto* helpers = building->AddComponent<Building::BuildingHelpers>();
    // Pieces hang under a root object of their own, apart from the object that carries the builder
    // components.
    helpers->buildingsParent = &holder->transform();
    auto* builder = building->AddComponent<Building::PlayerBuilder>();
    builder->m_BuildingHelpers = helpers;
    builder->m_AudioSource = building->AddComponent<AudioSource>();
    return builder;
}

// The scene's shared audio (interface sounds, created sources) and what
// steps and hits sound like.
void BuildAudioAndSurfaces() {
    GameObject* audio = GameObject::Create("Audio");
    AudioSource* flat = audio->AddComponent<AudioSource>();
    // A spatial blend of 0 makes the source play at the same loudness wherever the listener is, as
    // interface sounds need.
    flat->SetSpatialBlend(0.0f);
    GameController::Audio = audio->AddComponent<AudioUtils>(flat);
    GameController::SurfaceDatabase = ShippedSurfaceDatabase();
}

void BuildForest() {
    SetUpLighting();
    Sounds::RegisterGameSounds();
    BuildAudioAndSurfaces();
    // Starts as null and is filled by BuildInventory, hence the check before it is used further
    // down.
    GUISystem::CraftingGUI* crafting = nullptr;
    ShopScreen shop;
    const InventoryScreen screen = BuildInventory(crafting, shop);
    // BuildInventory has registered the gathering templates by now, so they exist before the
    // trees, rocks and loose items of the world are set up.
    BuildForestWorld();
    GameObject* worldCamera = MakeWorldCamera();
    const ForestHud hud = BuildForestHud();
    BuildNotices(*hud.canvas);
    BuildPauseScreen(hud);
    // The crafting screen and the shop are built before the game screen, so they can only be given
    // its controls afterwards. They get the same object as the building menu does.
    if (crafting) crafting->controlButtons = hud.controls;
    if (shop.Manager) shop.Manager->controlButtons = hud.controls;
    GameObject* controller = GameObject::Create("GameController");
    RoomGameController* room = controller->AddComponent<RoomGameController>();
    room->m_WorldCamera = worldCamera;
    room->m_SpawnPoint = MakeSpawnPoints();
    room->playerInputHandler = hud.input;
    room->crosshairManager = hud.crosshair;
    room->playerBuilder = BuildBuilders();
    // The hotbar is found by its object name, so an object called "Hotbar" has to exist by this
    // point; renaming it means changing this line too.
    room->buildingMenu = BuildingMenuScreen::Build(
        {.ControlButtons = hud.controls, .BuildButtons = hud.buildButtons, .Hotbar = GameObject::Find("Hotbar")});
    room->playerSave = controller->AddComponent<PlayerSave>();
    // The shop shares the room's PlayerSave component instead of having a second one.
    if (shop.Manager) shop.Manager->playerSave = room->playerSave;
    controller->AddComponent<SceneSave>();
    const RoomPanels panels = BuildRoomPanels();
    room->playersList = panels.playersList;
    room->chatManager = panels.chatManager;
    room->chatButton = panels.chatButton;
    BindPanels(*room, screen, hud);
    AddPauseBackground(*worldCamera);
    LoadingOverlayScreen::Build();
    BuildCrateSpawner();
}

} // namespace

// Passes only the function's address; the scene's objects come into being when the scene manager
// calls it.
void RegisterForestScene(int buildIndex) { SceneManager::RegisterScene(buildIndex, &BuildForest); }

} // namespace Emberwild::Content
