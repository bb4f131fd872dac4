#pragma once
// One slot's content: at most one stack. Holders are created once and shared
// by pointer with the screens, the saves and the crafting queue; Updated
// fires whenever the content, its stack or one of its properties changes.
#include <memory>

#include "game/core/Message.h"
#include "game/items/SavableItem.h"
#include "game/items/SlotView.h"

namespace Emberwild {

class ItemHolder {
public:
    ItemHolder() = default;
    ~ItemHolder();
    ItemHolder(const ItemHolder&) = delete;
    ItemHolder& operator=(const ItemHolder&) = delete;

    Message<ItemHolder&> Updated;

    const SavableItemPtr& CurrentItem() const { return m_CurrentItem; }
    bool HasItem() const { return m_CurrentItem != nullptr; }
    int Index() const { return m_Index; }
    void SetIndex(int index) { m_Index = index; }
    void SetSlot(std::weak_ptr<SlotView> slot) { m_Slot = std::move(slot); }
    // What the slot showing it takes; a holder no slot shows takes anything.
    bool Accepts(const SavableItem& item) const;

    // Stacks `amount` onto the held item (same id only) or into the empty
    // holder, up to the stack size. An amount below 1 adds nothing and
    // leaves an empty holder empty. Returns whether anything was added.
    bool TryAddItem(const ItemDataPtr& itemData, int amount, int& added,
                    const ItemProperty::ValueList* customPropertyValues = nullptr);
    void SetItem(SavableItemPtr item);
    // The same exchange for content that came from the network: the slot
    // redraws but Updated stays silent, so the change is not sent back.
    void SetItemRPC(SavableItemPtr item);
    // Takes up to `amount`; taking the whole stack empties the holder.
    void RemoveFromStack(int amount, int& removed);

private:
    void Exchange(SavableItemPtr item);
    void On_ItemChanged();
    void On_PropertyChanged(ItemProperty::Value&);
    void Subscribe();
    void Unsubscribe();

    SavableItemPtr m_CurrentItem;
    int m_Index = -1;
    std::weak_ptr<SlotView> m_Slot;
};

using ItemHolderPtr = std::shared_ptr<ItemHolder>;

} // namespace Emberwild
