/*
 * Maps between hotbar slot numbers and the player's equipped item, keeping no selection of its
 * own. Reading searches the holders for the equipped item; selecting hands the holder's item to
 * the hub.
 */
#include "game/persistence/HotbarSelection.h"

#include "game/core/PlayerEventHandler.h"
#include "game/items/InventoryController.h"

namespace Emberwild {

// 0 stands both for the first slot and for no match, so a caller cannot tell from it whether
// something is equipped.
int HotbarSelection::GetSelectedItemIndex(const PlayerEventHandler& hub) {
    const InventoryController* inventory = InventoryController::Instance();
    const auto equipped = hub.EquippedItem.Get();
    if (!inventory || !equipped) return 0;
    const auto& holders = inventory->HotbarHolders();
    for (std::size_t i = 0; i < holders.size(); ++i)
        if (holders[i] && holders[i]->CurrentItem() == equipped) return static_cast<int>(i);
    return 0;
}

bool HotbarSelection::TrySelectSlot(PlayerEventHandler& hub, int index) {
    const InventoryController* inventory = InventoryController::Instance();
    if (!inventory || index < 0 || static_cast<std::size_t>(index) >= inventory->HotbarHolders().size()) return false;
    const auto& holder = inventory->HotbarHolders()[static_cast<std::size_t>(index)];
    if (!holder || !holder->HasItem()) return false;
    // Equipping has no other listener yet; the value is the selection.
    if (!hub.ChangeEquippedItem.Try(holder->CurrentItem(), true)) hub.EquippedItem.Set(holder->CurrentItem());
    return true;
}

} // namespace Emberwild
