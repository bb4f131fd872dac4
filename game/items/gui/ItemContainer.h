#pragma once
// One named grid of slots bound to a list of holders, one slot per holder.
// Binding again (a station screen opening on another station) reuses the
// slots it has, makes more from the template and unlinks and hides the rest;
// each slot's events are forwarded once, however often the grid is bound.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "game/core/Message.h"
#include "game/items/ItemCollection.h"
#include "game/items/gui/GUIBehaviour.h"
#include "game/items/gui/Slot.h"

namespace Emberwild::GUISystem {

class Window;

class ItemContainer : public GUIBehaviour<ItemCollection> {
public:
    using DragAction = Message<Engine::PointerEventData&, Slot&, ItemContainer&>;

    ItemContainer() = default;
    explicit ItemContainer(std::string name) : _Name(std::move(name)) {}
    // A copy has the settings and no slots or listeners of its own yet.
    ItemContainer(const ItemContainer& o);

    Message<Slot&> Slot_Refreshed;
    Slot::PointerAction Slot_PointerDown, Slot_PointerUp;
    Slot::SelectionAction Slot_Select;
    DragAction Slot_BeginDrag, Slot_Drag, Slot_EndDrag;

    // Settings.
    std::string _Name;
    Engine::Ref<Window> m_Window;
    Engine::Ref<Engine::GameObject> m_SlotTemplate;
    Engine::Ref<Engine::Transform> m_SlotsParent; // this object when unset
    int m_PreviewSize = 0;
    std::vector<std::string> m_RequiredCategories; // copied to the slots it makes
    std::vector<std::string> m_RequiredProperties;

    const std::string& Name() const override { return _Name; }
    // Bound and, when it has a window, that window is open.
    bool IsOpen() const;
    bool IsSetUp() const { return m_SetUp; }
    // The linked slots, in holder order.
    std::vector<Slot*> Slots() const;

    void Setup(CollectionUtils::HolderList itemHolders) override;
    void Setup(ItemHolderPtr itemHolder) { Setup(CollectionUtils::HolderList{std::move(itemHolder)}); }
    const CollectionUtils::HolderList& Holders() const override { return m_ItemHolders; }
    // Layout preview: m_PreviewSize empty, unlinked slots. A bound grid is left alone.
    void BuildPreview();

    bool TryAddItem(const ItemDataPtr& itemData, int amount, int& added);
    bool TryAddItem(const ItemDataPtr& itemData, int amount);
    bool TryAddItem(const std::string& name, int amount, int& added);
    bool TryAddItem(const std::string& name, int amount);
    // The item's definition, stack and property values (a new stack keeps its wear).
    bool TryAddItem(const SavableItem& item, int& added);
    bool TryAddItem(const SavableItem& item);
    // Offers the amount to slot `slotId` only; a slot outside the grid takes nothing.
    bool TryAddItem(const ItemDataPtr& itemData, int amount, int slotId, int& added);
    void RemoveItems(const std::string& itemName, int amount, int& removed);
    void RemoveItems(const std::string& itemName, int amount);
    int GetItemCount(int itemID) const;
    int GetItemCount(const std::string& itemName) const;
    // Some slot holds this very item object.
    bool HasItem(const SavableItem& item) const;
    bool TryRemoveItem(const SavableItem& item);

    void OnDestroy() override;

private:
    std::vector<Slot*> SlotsUnderParent() const;
    // Exactly `count` active slots under the parent, reused first, then made from the template.
    std::vector<Slot*> ResizeSlots(std::size_t count);
    Slot* CreateSlot();
    void Subscribe(Slot& slot);
    void Unsubscribe(Slot& slot);
    void On_SlotRefreshed(Slot& slot) { Slot_Refreshed.Send(slot); }
    void On_PointerDown(Engine::PointerEventData& data, Slot& slot) { Slot_PointerDown.Send(data, slot); }
    void On_PointerUp(Engine::PointerEventData& data, Slot& slot) { Slot_PointerUp.Send(data, slot); }
    void On_Select(Engine::BaseEventData& data, Slot& slot) { Slot_Select.Send(data, slot); }
    void On_BeginDrag(Engine::PointerEventData& data, Slot& slot) { Slot_BeginDrag.Send(data, slot, *this); }
    void On_Drag(Engine::PointerEventData& data, Slot& slot) { Slot_Drag.Send(data, slot, *this); }
    void On_EndDrag(Engine::PointerEventData& data, Slot& slot) { Slot_EndDrag.Send(data, slot, *this); }

    CollectionUtils::HolderList m_ItemHolders;
    std::vector<Engine::Ref<Slot>> m_Slots;
    std::vector<Engine::Ref<Slot>> m_Subscribed;
    bool m_SetUp = false;
};

} // namespace Emberwild::GUISystem
