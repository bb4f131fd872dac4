#pragma once
// The player's inventory screen as a widget tree built by code: a canvas
// with the screen root, the drag handler and
//   - the inventory window (opens with the inventory) holding the
//     "Inventory" grid and one grid per equipment place of the item
//     database, whose slots take only the pieces worn there;
//   - the "Hotbar" grid along the bottom, always shown;
//   - a close button in the top right corner, shown while the inventory is open.
// Every item of the database gets a generated icon. The scene setup builds
// the screen first and then the inventory controller on it:
//     auto screen = InventoryScreen::Build({.Database = database});
//     InventoryScreen::CreateController(screen);
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "base/math/Vector2.h"
#include "game/items/InventoryController.h"
#include "game/items/gui/CharacterEquipment.h"
#include "game/items/gui/GUIController.h"
#include "game/items/gui/Hotbar.h"
#include "game/items/gui/ItemInspector.h"
#include "game/items/gui/PlayerStatsGUI.h"
#include "game/items/gui/ItemDragHandler.h"
#include "game/items/gui/Window.h"

namespace Emberwild::Content {

struct InventoryScreenSettings {
    std::shared_ptr<const ItemDatabase> Database; // needed for the equipment grids and the icons
    Engine::Vector2 CanvasSize{1280, 720};        // pixels; the renderer resizes the canvas to the window
    int SortingOrder = 10;                        // above the game's other canvases
    float SlotSize = 64;                          // pixels
    float Spacing = 6;                            // pixels between slots
    int InventorySize = 24;                       // slots of the "Inventory" grid
    int InventoryColumns = 6;
    int HotbarSize = 6;            // slots of the "Hotbar" grid, in one row
    Engine::AudioClipPtr OpenClip; // generated tones when null
    Engine::AudioClipPtr CloseClip;
};

struct InventoryScreen {
    Engine::Ref<Engine::GameObject> Root;
    Engine::Ref<GUISystem::GUIController> Controller;
    Engine::Ref<GUISystem::ItemDragHandler> DragHandler;
    Engine::Ref<GUISystem::Window> InventoryWindow;
    Engine::Ref<Engine::GameObject> CloseButton;
    Engine::Ref<GUISystem::Hotbar> Hotbar;
    Engine::Ref<GUISystem::ItemInspector> Inspector;
    Engine::Ref<GUISystem::CharacterEquipment> Character; // the figure in the window
    Engine::Ref<GUISystem::PlayerStatsGUI> Stats;         // its defense text
    std::shared_ptr<const ItemDatabase> Database;
    std::vector<std::string> EquipmentList; // the equipment grids, in order
    int InventorySize = 24;
    int HotbarSize = 6;

    static InventoryScreen Build(const InventoryScreenSettings& settings);
    // The inventory controller bound to this screen's grids, with as many
    // holders as the screen has slots, and to its close button.
    static InventoryController* CreateController(const InventoryScreen& screen, InventorySettings settings = {});
};

} // namespace Emberwild::Content
