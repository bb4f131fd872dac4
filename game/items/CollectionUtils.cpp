/*
 * Walks a list of holders front to back to add, take, count or clear items, skipping null holders.
 * Adding and taking keep a running total and ask each holder only for what is still missing, so
 * they stop early once the amount is reached and report a smaller total when the holders run out.
 */
#include "game/items/CollectionUtils.h"

namespace Emberwild::CollectionUtils {

int AddItem(const ItemDataPtr& itemData, int amount, const HolderList& itemHolders,
            const ItemProperty::ValueList* customPropertyValues) {
    int placed = 0;
    for (const auto& holder : itemHolders) {
        if (placed >= amount) break;
        if (!holder) continue;
        int added = 0;
        // With 10 to place and a first holder that takes 4, the next one is offered 6. The bool
        // result is not needed because `added` carries the count.
        holder->TryAddItem(itemData, amount - placed, added, customPropertyValues);
        placed += added;
    }
    return placed;
}

bool AddItem(const ItemDataPtr& itemData, int amount, const HolderList& itemHolders, int& added,
             const ItemProperty::ValueList* customPropertyValues) {
    added = AddItem(itemData, amount, itemHolders, customPropertyValues);
    return added > 0;
}

bool AddItem(const ItemDataPtr& itemData, int amount, ItemHolder& itemHolder, int& added,
             const ItemProperty::ValueList* customPropertyValues) {
    return itemHolder.TryAddItem(itemData, amount, added, customPropertyValues);
}

void RemoveItems(const std::string& itemName, int amount, const HolderList& itemHolders, int& removed) {
    removed = 0;
    for (const auto& holder : itemHolders) {
        if (removed >= amount) break;
        if (!holder || !holder->HasItem() || holder->CurrentItem()->Name() != itemName) continue;
        int taken = 0;
        // A stack of 3 against a request for 5 leaves 2 to take from the next holder of that name.
        holder->RemoveFromStack(amount - removed, taken);
        removed += taken;
    }
}

int GetItemCount(const std::string& itemName, const HolderList& itemHolders) {
    int count = 0;
    for (const auto& holder : itemHolders)
        if (holder && holder->HasItem() && holder->CurrentItem()->Name() == itemName)
            count += holder->CurrentItem()->CurrentInStack();
    return count;
}

bool TryRemoveItem(const SavableItem& item, const HolderList& itemHolders) {
    // Items are compared by address, so another item with the same name and stack does not match.
    for (const auto& holder : itemHolders)
        if (holder && holder->CurrentItem().get() == &item) {
            holder->SetItem(nullptr);
            return true;
        }
    return false;
}

} // namespace Emberwild::CollectionUtils
