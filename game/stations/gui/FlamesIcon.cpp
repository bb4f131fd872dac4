/*
 * Drives the flame animation from two sources, the station screen's IsBurning and the inventory's
 * state.
 */
#include "game/stations/gui/FlamesIcon.h"

namespace Emberwild::GUISystem {

void FlamesIcon::Start() {
    ListenToInventory();
    if (m_SmeltingStationGUI) m_SmeltingStationGUI->IsBurning.AddChangeListener({this, &FlamesIcon::On_BurningChanged});
}

void FlamesIcon::OnDestroy() {
    if (m_SmeltingStationGUI)
        m_SmeltingStationGUI->IsBurning.RemoveChangeListener({this, &FlamesIcon::On_BurningChanged});
    StopListeningToInventory();
}

void FlamesIcon::SetLoop(bool loop) {
    if (m_Animator) m_Animator->SetBool("Loop", loop);
}

void FlamesIcon::On_BurningChanged() {
    if (m_SmeltingStationGUI) SetLoop(m_SmeltingStationGUI->IsBurning.Get());
}

void FlamesIcon::On_InventoryStateChanged() {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory) return;
    // Closing stops the loop whatever the flag says, because the screen's IsBurning can stay true
    // after its station is let go. Reopening may then bring no change notice, so the flag is read
    // here.
    if (inventory->IsClosed())
        SetLoop(false);
    else if (m_SmeltingStationGUI && m_SmeltingStationGUI->IsBurning.Get())
        SetLoop(true);
}

} // namespace Emberwild::GUISystem
