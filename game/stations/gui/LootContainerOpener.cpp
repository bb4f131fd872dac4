/*
 * Answers the inventory's OpenLootContainer attempt by opening the loot state and pointing the
 * grid at the box's holders.
 */
#include "game/stations/gui/LootContainerOpener.h"

#include "game/core/ComponentDelegate.h"

namespace Emberwild::GUISystem {

void LootContainerOpener::Start() {
    ListenToInventory();
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->OpenLootContainer.SetTryer(
            BindTo<bool(LootObject*&)>(this, &LootContainerOpener::Try_OpenLootContainer));
}

bool LootContainerOpener::Try_OpenLootContainer(LootObject*& box) {
    if (!box || !OpenIn(InventoryState::Loot)) return false;
    m_CurLootObject = box;
    m_Showing = true;
    if (m_ItemContainer) m_ItemContainer->Setup(box->ItemHolders);
    return true;
}

void LootContainerOpener::On_InventoryStateChanged() {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory || !inventory->IsClosed() || !m_Showing) return;
    m_Showing = false;
    m_CurLootObject = nullptr;
}

void LootContainerOpener::Update() {
    // The box was destroyed while on show. The flag stays set until the inventory reports that it
    // has closed, so a refused close is tried again on the next update.
    if (m_Showing && !m_CurLootObject) CloseInventory();
}

} // namespace Emberwild::GUISystem
