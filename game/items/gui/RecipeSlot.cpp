/*
 * Shows one item and passes pointer releases and deselections on as messages that carry the slot
 * itself. A deselection under a selection keeper is not reported but undone a frame later.
 */
#include "game/items/gui/RecipeSlot.h"

#include "engine/core/GameObject.h"
#include "game/items/gui/GUIController.h"

namespace Emberwild::GUISystem {

void RecipeSlot::ShowRecipeForItem(const ItemDataPtr& item) {
    Result = item;
    if (!item) return;
    if (m_RecipeName) m_RecipeName->text = item->DisplayName().empty() ? item->Name() : item->DisplayName();
    if (m_Icon) m_Icon->sprite = item->Icon();
}

void RecipeSlot::OnPointerUp(Engine::PointerEventData& data) {
    Selectable::OnPointerUp(data);
    PointerUp.Send(data, *this);
}

void RecipeSlot::OnDeselect(Engine::BaseEventData& data) {
    Selectable::OnDeselect(data);
    const GUIController* controller = GUIController::Instance();
    // A slot inactive in the hierarchy starts no routine and reports the deselection at once.
    if (controller && controller->MouseOverSelectionKeeper() && gameObject().activeInHierarchy()) {
        StartRoutine(SelectNextFrame());
        return;
    }
    E_Deselect.Send(data, *this);
}

Engine::Routine RecipeSlot::SelectNextFrame() {
    co_await Engine::NextFrame{};
    Select();
}

} // namespace Emberwild::GUISystem
