/*
 * Ties the blur, colour correction and background to the inventory state through a change
 * listener. Start subscribes and applies the current state, and OnDestroy unsubscribes.
 */
#include "game/player/PlayerPauseHandler.h"

#include "engine/core/GameObject.h"
#include "game/core/ComponentDelegate.h"
#include "game/items/InventoryController.h"

namespace Emberwild {

void PlayerPauseHandler::Start() {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory) return;
    inventory->State.AddChangeListener(BindTo<void()>(this, &PlayerPauseHandler::On_InventoryStateChanged));
    m_Listening = true;
    // The listener reports only later changes, so the state at start-up has to be applied by hand.
    On_InventoryStateChanged();
}

void PlayerPauseHandler::OnDestroy() {
    // Start may have found no inventory and subscribed to nothing, in which case there is nothing
    // to remove.
    if (!m_Listening) return;
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->State.RemoveChangeListener(BindTo<void()>(this, &PlayerPauseHandler::On_InventoryStateChanged));
}

void PlayerPauseHandler::SetActive(bool active) {
    if (m_DOF) m_DOF->SetEnabled(active);
    if (m_Background) m_Background->SetActive(active);
}

void PlayerPauseHandler::On_InventoryStateChanged() {
    const InventoryController* inventory = InventoryController::Instance();
    // A missing inventory controller counts as closed, which turns the effects off.
    const bool open = inventory && !inventory->IsClosed();
    SetActive(open);
    if (m_ColorCorrectionCurves) m_ColorCorrectionCurves->SetEnabled(open);
}

} // namespace Emberwild
