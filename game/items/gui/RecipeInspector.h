#pragma once
// The recipe panel of the crafting screen: the tapped recipe's name,
// description, icon, its ingredients against the "Inventory" grid, the
// total time and the amount to craft, with the buttons that change the
// amount and place the order. It closes one frame after the selection left
// the recipe slots.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/ItemDatabase.h"
#include "game/items/gui/CraftingList.h"
#include "game/items/gui/RecipeSlot.h"
#include "game/items/gui/RequiredItemRow.h"
#include "game/items/gui/Window.h"

namespace Emberwild::GUISystem {

class ItemContainer;
class Slot;

class RecipeInspector : public Engine::Component {
public:
    Engine::Ref<RecipeSlot> InspectedSlot;

    // Settings.
    Engine::Ref<ItemContainer> m_Inventory; // the "Inventory" grid
    Engine::Ref<CraftingList> m_CraftingList;
    Engine::Ref<Window> m_Window;
    int m_MaxCraftAmount = 999;
    Engine::Ref<Engine::Text> m_ItemName, m_Description;
    Engine::Ref<Engine::Image> m_Icon;
    std::vector<Engine::Ref<RequiredItemRow>> m_RequiredItemsTable;
    Engine::Ref<Engine::Text> m_TotalTime, m_DesiredAmount;

    Engine::Ref<RecipeSlot> FirstSlot;

    const ItemDataPtr& InspectedItem() const { return m_InspectedItem; }
    int DesiredAmount() const { return m_CurrentDesiredAmount; }
    int TotalSeconds() const;

    void ShowRecipeInfo(const ItemDataPtr& item);
    void Try_StartCrafting();
    void TryIncreaseAmount();
    void TryDecreaseAmount();
    // Shows the first recipe of the selected tab.
    void ShowFirstRecipe();
    void Close();
    // Closes the panel now and lets go of the recipe selection (the screen closed).
    void Hide();
    // What releasing the pointer on a recipe slot does.
    void On_SlotPointerUp(Engine::PointerEventData& data, RecipeSlot& slot);

    void Awake() override;
    void OnDestroy() override;

private:
    void On_RecipesGenerated();
    void On_SlotDeselected(Engine::BaseEventData& data, RecipeSlot& slot);
    void On_InventoryRefreshed(Slot& slot);
    void Inspect(RecipeSlot& slot);
    void Redraw();
    void ClearTexts();
    int CountInInventory(const std::string& name) const;
    Engine::Routine CloseUnlessRecipeSelected();

    ItemDataPtr m_InspectedItem;
    int m_CurrentDesiredAmount = 1;
};

} // namespace Emberwild::GUISystem
