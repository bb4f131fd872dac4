#pragma once
// Operations over an ordered list of holders (a collection's slots in slot
// order). Adding offers each holder in turn the amount still missing, so an
// empty holder that comes first is filled before a later partial stack.
#include <string>
#include <vector>

#include "game/items/ItemHolder.h"

namespace Emberwild::CollectionUtils {

using HolderList = std::vector<ItemHolderPtr>;

// Returns the amount placed (stops once all of it is).
int AddItem(const ItemDataPtr& itemData, int amount, const HolderList& itemHolders,
            const ItemProperty::ValueList* customPropertyValues = nullptr);
bool AddItem(const ItemDataPtr& itemData, int amount, const HolderList& itemHolders, int& added,
             const ItemProperty::ValueList* customPropertyValues = nullptr);
bool AddItem(const ItemDataPtr& itemData, int amount, ItemHolder& itemHolder, int& added,
             const ItemProperty::ValueList* customPropertyValues = nullptr);

// Takes up to `amount` of the named item, first holders first; `removed`
// is the total taken and may end below `amount`.
void RemoveItems(const std::string& itemName, int amount, const HolderList& itemHolders, int& removed);

int GetItemCount(const std::string& itemName, const HolderList& itemHolders);

// Empties the first holder that holds this very item.
bool TryRemoveItem(const SavableItem& item, const HolderList& itemHolders);

} // namespace Emberwild::CollectionUtils
