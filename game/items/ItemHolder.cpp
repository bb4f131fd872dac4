/*
 * Keeps at most one item stack and passes its changes on through Updated. The holder listens to
 * the item it holds, so a change made directly on that item reaches Updated too. Replacing a held
 * item goes through Exchange, which moves the subscription along; SetItem then announces the
 * change, while SetItemRPC only redraws the slot.
 */
#include "game/items/ItemHolder.h"

#include <algorithm>

namespace Emberwild {

// The item is shared and may outlive the holder, so its listeners, which point at this holder,
// must go first.
ItemHolder::~ItemHolder() { Unsubscribe(); }

bool ItemHolder::TryAddItem(const ItemDataPtr& itemData, int amount, int& added,
                            const ItemProperty::ValueList* customPropertyValues) {
    added = 0;
    // A save text that reads as 0 must not leave an empty stack behind.
    if (!itemData || amount < 1) return false;
    if (!m_CurrentItem) {
        auto item = std::make_shared<SavableItem>(itemData, 1, customPropertyValues);
        m_CurrentItem = item;
        // Zeroed so that the sum below counts only `amount`, and before Subscribe so that this
        // holder does not hear the reset.
        item->SetCurrentInStack(0);
        Subscribe();
    } else if (m_CurrentItem->Id() != itemData->Id()) {
        return false;
    }
    int oldStack = m_CurrentItem->CurrentInStack();
    // Summed in 64 bits so a huge amount cannot overflow before the cap: 18 held plus 5 with a
    // stack size of 20 gives 20, so added is 2.
    int newStack =
        static_cast<int>(std::min<long long>(static_cast<long long>(oldStack) + amount, itemData->StackSize()));
    m_CurrentItem->SetCurrentInStack(newStack);
    added = newStack - oldStack;
    Updated.Send(*this);
    return added > 0;
}

void ItemHolder::SetItem(SavableItemPtr item) {
    Exchange(std::move(item));
    Updated.Send(*this);
}

void ItemHolder::SetItemRPC(SavableItemPtr item) {
    Exchange(std::move(item));
    if (auto slot = m_Slot.lock()) slot->RefreshFromHolder();
}

void ItemHolder::RemoveFromStack(int amount, int& removed) {
    removed = 0;
    if (!m_CurrentItem || amount < 1) return;
    int stack = m_CurrentItem->CurrentInStack();
    if (amount < stack) {
        m_CurrentItem->SetCurrentInStack(stack - amount);
        removed = amount;
        Updated.Send(*this);
        return;
    }
    // Asking for 12 from a stack of 10 reports 10 removed.
    removed = stack;
    SetItem(nullptr);
}

void ItemHolder::Exchange(SavableItemPtr item) {
    // Must run before the assignment, while m_CurrentItem is still the old item; otherwise that
    // item would keep calling this holder.
    Unsubscribe();
    m_CurrentItem = std::move(item);
    Subscribe();
}

void ItemHolder::On_ItemChanged() { Updated.Send(*this); }
void ItemHolder::On_PropertyChanged(ItemProperty::Value&) { Updated.Send(*this); }

void ItemHolder::Subscribe() {
    if (!m_CurrentItem) return;
    m_CurrentItem->PropertyChanged.AddListener({this, &ItemHolder::On_PropertyChanged});
    m_CurrentItem->StackChanged.AddListener({this, &ItemHolder::On_ItemChanged});
}

void ItemHolder::Unsubscribe() {
    if (!m_CurrentItem) return;
    m_CurrentItem->PropertyChanged.RemoveListener({this, &ItemHolder::On_PropertyChanged});
    m_CurrentItem->StackChanged.RemoveListener({this, &ItemHolder::On_ItemChanged});
}

bool ItemHolder::Accepts(const SavableItem& item) const {
    const std::shared_ptr<SlotView> slot = m_Slot.lock();
    return !slot || slot->Accepts(item);
}

} // namespace Emberwild
