/*
 * Draws a drop amount, scales it and hands it to the local inventory.
 */
#include "game/stations/LootItem.h"

#include <cmath>

#include "engine/util/Random.h"
#include "game/items/InventoryController.h"

namespace Emberwild {

void LootItem::AddToInventory(int& added, float amountFactor) const {
    added = 0;
    const int r = Engine::Random::Range(m_MinAmount, m_MaxAmount);
    // Rounding up keeps small drops alive: 1 × 0.2 still gives 1, while a factor of 0 gives
    // nothing.
    const int amount = static_cast<int>(std::ceil(static_cast<float>(r) * amountFactor));
    if (amount <= 0) return;
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->AddItemToCollection(m_ItemName, amount, "Inventory", added);
}

} // namespace Emberwild
