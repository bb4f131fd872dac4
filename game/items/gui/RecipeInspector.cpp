/*
 * Turns taps on recipe slots into a filled panel, and the panel's choice into a CraftItem request.
 * Awake subscribes to the crafting list, and once its recipes are generated each slot gets a
 * pointer listener. A tap then leads through Inspect to ShowRecipeInfo, which Redraw repeats for
 * the same item whenever the inventory or the amount changes, so the counts are read afresh each
 * time. Close waits a frame in a routine before deciding, while Hide acts at once.
 */
#include "game/items/gui/RecipeInspector.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/core/ComponentDelegate.h"
#include "game/items/InventoryController.h"
#include "game/items/gui/ItemContainer.h"

namespace Emberwild::GUISystem {

void RecipeInspector::Awake() {
    if (!m_CraftingList)
        Engine::Log::Error("Please assign the Crafting List in the inspector!");
    else
        m_CraftingList->RecipesGenerated.AddListener(BindTo<void()>(this, &RecipeInspector::On_RecipesGenerated));
    // What the player holds changes under an open panel (a unit produced, a drag): redraw it.
    if (m_Inventory)
        m_Inventory->Slot_Refreshed.AddListener(BindTo<void(Slot&)>(this, &RecipeInspector::On_InventoryRefreshed));
    ClearTexts();
}

void RecipeInspector::OnDestroy() {
    if (m_CraftingList) m_CraftingList->RecipesGenerated.RemoveListener({this, &RecipeInspector::On_RecipesGenerated});
    if (m_Inventory) m_Inventory->Slot_Refreshed.RemoveListener({this, &RecipeInspector::On_InventoryRefreshed});
}

void RecipeInspector::ClearTexts() {
    for (const auto& text : {m_ItemName, m_Description, m_TotalTime, m_DesiredAmount})
        if (text) text->text.clear();
}

void RecipeInspector::On_RecipesGenerated() {
    for (const auto& slot : m_CraftingList->Slots()) {
        if (!slot) continue;
        slot->PointerUp.AddListener(
            BindTo<void(Engine::PointerEventData&, RecipeSlot&)>(this, &RecipeInspector::On_SlotPointerUp));
        // Remembers the first slot that is not null; ShowFirstRecipe falls back on it when the
        // list is unset or shows no slots.
        if (!FirstSlot) FirstSlot = slot;
    }
}

void RecipeInspector::On_SlotPointerUp(Engine::PointerEventData&, RecipeSlot& slot) {
    const Engine::EventSystem* events = Engine::EventSystem::current();
    // A release counts as a tap only if the slot also holds the selection; otherwise the panel
    // starts to close.
    if (events && events->currentSelectedGameObject() == &slot.gameObject()) {
        Inspect(slot);
        return;
    }
    Close();
}

void RecipeInspector::Inspect(RecipeSlot& slot) {
    if (m_Window) m_Window->Open();
    InspectedSlot = &slot;
    m_CurrentDesiredAmount = 1;
    ShowRecipeInfo(slot.Result);
    const Message<Engine::BaseEventData&, RecipeSlot&>::Listener deselected =
        BindTo<void(Engine::BaseEventData&, RecipeSlot&)>(this, &RecipeInspector::On_SlotDeselected);
    // Removed before it is added, so tapping the same slot again leaves one listener and not
    // several.
    slot.E_Deselect.RemoveListener(deselected);
    slot.E_Deselect.AddListener(deselected);
}

void RecipeInspector::On_SlotDeselected(Engine::BaseEventData&, RecipeSlot&) { Close(); }

void RecipeInspector::Close() {
    if (isActiveAndEnabled()) StartRoutine(CloseUnlessRecipeSelected());
}

Engine::Routine RecipeInspector::CloseUnlessRecipeSelected() {
    // The decision waits for the selection to settle: when it has moved to another recipe slot,
    // the window stays open for that one.
    co_await Engine::NextFrame{};
    const Engine::EventSystem* events = Engine::EventSystem::current();
    const Engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (selected && selected->GetComponent<RecipeSlot>()) co_return;
    if (m_Window) m_Window->Close(false);
}

void RecipeInspector::Hide() {
    // Drops any pending CloseUnlessRecipeSelected, which would otherwise still act after the
    // screen has closed.
    StopAllRoutines();
    if (m_Window) m_Window->Close(false);
    Engine::EventSystem* events = Engine::EventSystem::current();
    const Engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    // Comes off before the selection is cleared below, since that deselection would otherwise call
    // Close again.
    if (InspectedSlot) InspectedSlot->E_Deselect.RemoveListener({this, &RecipeInspector::On_SlotDeselected});
    if (selected && selected->GetComponent<RecipeSlot>()) events->SetSelectedGameObject(nullptr);
    InspectedSlot = nullptr;
}

int RecipeInspector::CountInInventory(const std::string& name) const {
    return m_Inventory ? m_Inventory->GetItemCount(name) : 0;
}

int RecipeInspector::TotalSeconds() const {
    const Recipe* recipe = m_InspectedItem ? m_InspectedItem->Recipe() : nullptr;
    // A recipe of 5 s at an amount of 3 gives 15.
    return recipe ? recipe->Duration() * m_CurrentDesiredAmount : 0;
}

void RecipeInspector::ShowRecipeInfo(const ItemDataPtr& item) {
    m_InspectedItem = item;
    if (!item) return;
    if (m_ItemName) m_ItemName->text = item->DisplayName().empty() ? item->Name() : item->DisplayName();
    // The template as written: the inspected item is a definition, with no values to fill in.
    if (m_Description) m_Description->text = item->Descriptions().empty() ? "" : item->Descriptions().front();
    if (m_Icon) m_Icon->sprite = item->Icon();
    const Recipe* recipe = item->Recipe();
    const std::vector<RequiredItem> none;
    const std::vector<RequiredItem>& ingredients = recipe ? recipe->RequiredItems() : none;
    // The table sets the number of rows: with four rows and two ingredients, the last two are
    // blanked through an empty name. An ingredient of 2 at a desired amount of 3 asks for a total
    // of 6.
    for (std::size_t i = 0; i < m_RequiredItemsTable.size(); ++i) {
        if (!m_RequiredItemsTable[i]) continue;
        if (i < ingredients.size()) {
            const RequiredItem& ingredient = ingredients[i];
            m_RequiredItemsTable[i]->Set(ingredient.Amount(), ingredient.Name(),
                                         ingredient.Amount() * m_CurrentDesiredAmount,
                                         CountInInventory(ingredient.Name()));
        } else {
            m_RequiredItemsTable[i]->Set(0, "", 0, 0);
        }
    }
    if (m_TotalTime) m_TotalTime->text = "ETA: " + std::to_string(TotalSeconds()) + "s";
    if (m_DesiredAmount)
        m_DesiredAmount->text = m_CurrentDesiredAmount > 0 ? "x" + std::to_string(m_CurrentDesiredAmount) : "";
}

void RecipeInspector::Redraw() {
    if (m_InspectedItem) ShowRecipeInfo(m_InspectedItem);
}

void RecipeInspector::On_InventoryRefreshed(Slot&) { Redraw(); }

void RecipeInspector::TryIncreaseAmount() {
    if (!m_InspectedItem) return;
    m_CurrentDesiredAmount = std::min(m_CurrentDesiredAmount + 1, m_MaxCraftAmount);
    Redraw();
}

void RecipeInspector::TryDecreaseAmount() {
    // The inner max keeps the upper bound from falling below 1, as std::clamp requires its bounds
    // to be in order.
    m_CurrentDesiredAmount = std::clamp(m_CurrentDesiredAmount - 1, 1, std::max(m_MaxCraftAmount, 1));
    Redraw();
}

void RecipeInspector::Try_StartCrafting() {
    if (!m_InspectedItem || !m_InspectedItem->Recipe()) return;
    for (const RequiredItem& ingredient : m_InspectedItem->Recipe()->RequiredItems())
        if (ingredient.Amount() * m_CurrentDesiredAmount > CountInInventory(ingredient.Name())) return;
    // An amount below 1 can arise when m_MaxCraftAmount is below 1, because TryIncreaseAmount caps
    // to it. The ingredient test above would let such an amount through.
    if (m_CurrentDesiredAmount < 1) return;
    InventoryController* inventory = InventoryController::Instance();
    // A refused order keeps the chosen amount on the panel; only an accepted one sets it back to
    // 1.
    if (!inventory || !inventory->CraftItem.Try(CraftData{m_InspectedItem, m_CurrentDesiredAmount})) return;
    m_CurrentDesiredAmount = 1;
    Redraw();
}

void RecipeInspector::ShowFirstRecipe() {
    RecipeSlot* first = FirstSlot.Get();
    if (m_CraftingList)
        if (const std::vector<RecipeSlot*> shown = m_CraftingList->ShownSlots(); !shown.empty()) first = shown.front();
    if (!first) return;
    // Selected, so the panel stays until the player selects something else.
    first->Select();
    // Inspect is otherwise reached only from a pointer release, so selecting the slot in code has
    // to be followed by this call.
    Inspect(*first);
}

} // namespace Emberwild::GUISystem
