/*
 * Gives station screens one shared subscription to the inventory's state and the requests to open
 * and close it.
 */
#include "game/stations/gui/StationScreenBinding.h"

#include "game/core/ComponentDelegate.h"

namespace Emberwild::GUISystem {

void StationScreenBinding::ListenToInventory() {
    InventoryController* inventory = InventoryController::Instance();
    // Prevents a second subscription, which would report each state change twice.
    if (!inventory || m_Listens) return;
    inventory->State.AddChangeListener(BindTo<void()>(this, &StationScreenBinding::On_State));
    m_Listens = true;
}

void StationScreenBinding::StopListeningToInventory() {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory || !m_Listens) return;
    inventory->State.RemoveChangeListener({this, &StationScreenBinding::On_State});
    m_Listens = false;
}

bool StationScreenBinding::OpenIn(InventoryState state) {
    InventoryController* inventory = InventoryController::Instance();
    // The inventory must be closed first, so a station cannot replace a screen already open; the
    // state is not even requested in that case.
    return inventory && inventory->IsClosed() && inventory->SetState.Try(state);
}

void StationScreenBinding::CloseInventory() {
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->SetState.Try(InventoryState::Closed);
}

} // namespace Emberwild::GUISystem
