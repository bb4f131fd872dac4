#pragma once
// The crafting screen, built under the inventory screen's root:
//   - the crafting window (opened by hand): a tab row (CraftingMenu), the
//     tab's title and the scrolling recipe list (CraftingList);
//   - beside it the recipe inspector's window, its panel a selection
//     blocker, with four ingredient rows and the buttons "AmountDown",
//     "AmountUp" and "CraftButton";
//   - the crafting queue on the game screen, outside every window, so a
//     closed window never stops production;
//   - the CraftingGUI that shows and closes it, bound to the shared close button.
//     auto inventory = InventoryScreen::Build({...});
//     auto crafting = CraftingScreen::Build(inventory);
#include <string>
#include <vector>

#include "content/screens/InventoryScreen.h"
#include "game/crafting/CraftingGUI.h"
#include "game/items/gui/CraftingList.h"
#include "game/items/gui/CraftingMenu.h"
#include "game/items/gui/CraftingQueue.h"
#include "game/items/gui/RecipeInspector.h"

namespace Emberwild::Content {

struct CraftingTab {
    std::string DisplayName;
    std::vector<std::string> Categories; // item categories it shows
};

struct CraftingScreenSettings {
    // The tabs in row order; the one marked first is selected at start.
    std::vector<CraftingTab> Tabs = {{"Materials", {"Resources"}},
                                     {"Survival", {"Food"}},
                                     {"Tools", {"Tools", "Weapons"}},
                                     {"Clothing", {"Clothing"}},
                                     {"Camp", {"Placeables"}}};
    std::string FirstTab = "Tools";
    int IngredientRows = 4;
    int MaxQueueElements = 8;
};

struct CraftingScreen {
    Engine::Ref<GUISystem::CraftingGUI> Gui;
    Engine::Ref<GUISystem::Window> CraftingWindow;
    Engine::Ref<GUISystem::Window> InspectorWindow;
    Engine::Ref<GUISystem::CraftingMenu> Menu;
    Engine::Ref<GUISystem::CraftingList> List;
    Engine::Ref<GUISystem::RecipeInspector> Inspector;
    Engine::Ref<GUISystem::CraftingQueue> Queue;

    static CraftingScreen Build(const InventoryScreen& inventory, const CraftingScreenSettings& settings = {});
};

} // namespace Emberwild::Content
