/*
 * Ties a list of item holders to slot objects and passes item requests on to the holders. Setup
 * must come first: it reuses or creates the slots, links slot i with holder i and listens to the
 * slot's events. Adding, removing and counting then work on m_ItemHolders alone and never go
 * through the slots. Slots that are no longer needed are unlinked and hidden rather than
 * destroyed, so a later Setup can take them up again.
 */
#include "game/items/gui/ItemContainer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/items/InventoryController.h"
#include "game/items/gui/Window.h"

namespace Emberwild::GUISystem {

namespace {

// The inventory's database goes first and GameController's is the fallback. Both may be missing,
// so the result has to be checked for null.
std::shared_ptr<const ItemDatabase> Database() {
    if (InventoryController* inventory = InventoryController::Instance())
        if (inventory->Database()) return inventory->Database();
    return GameController::ItemDatabase;
}

} // namespace

// Copies the settings only. Holders, slots, subscriptions and the set-up mark are left out, so a
// copy does not share the source's slots and needs its own Setup. A new setting has to be added to
// this list, or copies lose it.
ItemContainer::ItemContainer(const ItemContainer& o)
    : GUIBehaviour<ItemCollection>(o),
      _Name(o._Name),
      m_Window(o.m_Window),
      m_SlotTemplate(o.m_SlotTemplate),
      m_SlotsParent(o.m_SlotsParent),
      m_PreviewSize(o.m_PreviewSize),
      m_RequiredCategories(o.m_RequiredCategories),
      m_RequiredProperties(o.m_RequiredProperties) {}

// A container without a window counts as open as soon as it is set up.
bool ItemContainer::IsOpen() const { return m_SetUp && (!m_Window || m_Window->IsOpen); }

std::vector<Slot*> ItemContainer::Slots() const {
    std::vector<Slot*> slots;
    // Empty references are skipped, so positions in the result match the holders only while no
    // slot is gone.
    for (const auto& slot : m_Slots)
        if (slot) slots.push_back(slot.Get());
    return slots;
}

void ItemContainer::Setup(CollectionUtils::HolderList itemHolders) {
    if (gameObject().isTemplate()) {
        Engine::Log::Error("You can't create the container when the application is not playing.");
        return;
    }
    // Both checks come before any member is changed, so a refused call leaves the earlier holders
    // and slots in place.
    if (!m_SlotTemplate) {
        Engine::Log::Error("You tried to create slots for this container, but the slot template is null / not assigned "
                           "in the inspector!");
        return;
    }
    m_ItemHolders = std::move(itemHolders);
    m_Slots.clear();
    std::vector<Slot*> slots = ResizeSlots(m_ItemHolders.size());
    // The loop follows the slots, as there can be fewer of them than holders when creation fails.
    // Holders past the end have no slot but still take part in adding and counting.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i]->Parent = this;
        slots[i]->LinkWithHolder(m_ItemHolders[i]);
        Subscribe(*slots[i]);
        m_Slots.emplace_back(slots[i]);
    }
    m_SetUp = true;
}

std::vector<Slot*> ItemContainer::ResizeSlots(std::size_t count) {
    // With 5 slots present and 3 holders, the last 2 are unlinked and hidden; a later call for 7
    // takes all 5 again and creates 2.
    std::vector<Slot*> slots = SlotsUnderParent();
    while (slots.size() < count) {
        Slot* created = CreateSlot();
        // A template without a Slot would fail each time, so stopping here prevents an endless
        // loop.
        if (!created) break;
        slots.push_back(created);
    }
    for (std::size_t i = count; i < slots.size(); ++i) {
        // A slot beyond the holders must not keep drawing or taking drops for an old holder.
        slots[i]->LinkWithHolder(nullptr);
        slots[i]->gameObject().SetActive(false);
    }
    slots.resize(std::min(count, slots.size()));
    for (Slot* slot : slots) slot->gameObject().SetActive(true);
    return slots;
}

void ItemContainer::BuildPreview() {
    // After Setup a preview would cut the slots off from their real holders, so it is refused.
    if (m_SetUp || !m_SlotTemplate) return;
    for (Slot* slot : ResizeSlots(static_cast<std::size_t>(std::max(m_PreviewSize, 0)))) slot->LinkWithHolder(nullptr);
}

std::vector<Slot*> ItemContainer::SlotsUnderParent() const {
    const Engine::Transform& parent = m_SlotsParent ? *m_SlotsParent : transform();
    std::vector<Slot*> slots;
    for (Engine::Transform* child : parent.children()) {
        // The template may lie under the same parent; counted as a slot, it would be linked or
        // hidden like the others.
        if (m_SlotTemplate == &child->gameObject()) continue;
        if (Slot* slot = child->gameObject().GetComponent<Slot>()) slots.push_back(slot);
    }
    return slots;
}

Slot* ItemContainer::CreateSlot() {
    Engine::Transform* parent = m_SlotsParent ? m_SlotsParent.Get() : &transform();
    Engine::GameObject* object = Engine::GameObject::Instantiate(*m_SlotTemplate, parent, false);
    object->transform().SetLocalPosition(Engine::Vector3::Zero());
    object->transform().SetLocalScale(Engine::Vector3::One());
    // The copy is switched on in case the template itself is kept inactive.
    object->SetActive(true);
    Slot* slot = object->GetComponent<Slot>();
    if (!slot) {
        Engine::Log::Error("The slot template of the container '" + _Name + "' has no Slot component.");
        Engine::Object::Destroy(object);
        return nullptr;
    }
    // The container's requirements replace those of the template only when there are some; an
    // empty list leaves the template's own in force.
    if (!m_RequiredCategories.empty()) slot->m_RequiredCategories = m_RequiredCategories;
    if (!m_RequiredProperties.empty()) slot->m_RequiredProperties = m_RequiredProperties;
    return slot;
}

void ItemContainer::Subscribe(Slot& slot) {
    // Slots survive repeated Setup calls, so without this check each call would add the listeners
    // again and one click would be reported several times.
    for (const auto& known : m_Subscribed)
        if (known == &slot) return;
    m_Subscribed.emplace_back(&slot);
    slot.Refreshed.AddListener(BindTo<void(Slot&)>(this, &ItemContainer::On_SlotRefreshed));
    slot.PointerDown.AddListener(BindTo<void(Engine::PointerEventData&, Slot&)>(this, &ItemContainer::On_PointerDown));
    slot.PointerUp.AddListener(BindTo<void(Engine::PointerEventData&, Slot&)>(this, &ItemContainer::On_PointerUp));
    slot.E_Select.AddListener(BindTo<void(Engine::BaseEventData&, Slot&)>(this, &ItemContainer::On_Select));
    slot.BeginDrag.AddListener(BindTo<void(Engine::PointerEventData&, Slot&)>(this, &ItemContainer::On_BeginDrag));
    slot.Drag.AddListener(BindTo<void(Engine::PointerEventData&, Slot&)>(this, &ItemContainer::On_Drag));
    slot.EndDrag.AddListener(BindTo<void(Engine::PointerEventData&, Slot&)>(this, &ItemContainer::On_EndDrag));
}

// Must mirror Subscribe: a listener added there and not removed here would still point at this
// container after its end.
void ItemContainer::Unsubscribe(Slot& slot) {
    slot.Refreshed.RemoveListener({this, &ItemContainer::On_SlotRefreshed});
    slot.PointerDown.RemoveListener({this, &ItemContainer::On_PointerDown});
    slot.PointerUp.RemoveListener({this, &ItemContainer::On_PointerUp});
    slot.E_Select.RemoveListener({this, &ItemContainer::On_Select});
    slot.BeginDrag.RemoveListener({this, &ItemContainer::On_BeginDrag});
    slot.Drag.RemoveListener({this, &ItemContainer::On_Drag});
    slot.EndDrag.RemoveListener({this, &ItemContainer::On_EndDrag});
}

void ItemContainer::OnDestroy() {
    // Goes through m_Subscribed and not m_Slots, because slots hidden by a smaller Setup still
    // carry the listeners.
    for (const auto& slot : m_Subscribed)
        if (slot) Unsubscribe(*slot);
    m_Subscribed.clear();
}

bool ItemContainer::TryAddItem(const ItemDataPtr& itemData, int amount, int& added) {
    // Reset first, so that callers read 0 after an early return too.
    added = 0;
    if (!itemData) return false;
    return CollectionUtils::AddItem(itemData, amount, m_ItemHolders, added);
}

bool ItemContainer::TryAddItem(const ItemDataPtr& itemData, int amount) {
    int added = 0;
    return TryAddItem(itemData, amount, added);
}

bool ItemContainer::TryAddItem(const std::string& name, int amount, int& added) {
    added = 0;
    auto database = Database();
    ItemDataPtr itemData;
    // An unknown name and a missing database end the same way, with a warning and nothing added.
    if (!database || !database->FindItemByName(name, itemData)) {
        Engine::Log::Warning("[ItemContainer] - No item with the name '" + name + "' was found! No item added.");
        return false;
    }
    return TryAddItem(itemData, amount, added);
}

bool ItemContainer::TryAddItem(const std::string& name, int amount) {
    int added = 0;
    return TryAddItem(name, amount, added);
}

bool ItemContainer::TryAddItem(const SavableItem& item, int& added) {
    added = 0;
    if (!item.ItemData()) return false;
    // The property values go along, so the added item keeps its state and does not start from the
    // defaults. The given item is only read; taking it from its old place is up to the caller.
    return CollectionUtils::AddItem(item.ItemData(), item.CurrentInStack(), m_ItemHolders, added,
                                    &item.CurrentPropertyValues());
}

bool ItemContainer::TryAddItem(const SavableItem& item) {
    int added = 0;
    return TryAddItem(item, added);
}

bool ItemContainer::TryAddItem(const ItemDataPtr& itemData, int amount, int slotId, int& added) {
    added = 0;
    // The sign is tested before the cast, as -1 would turn into a huge unsigned number. Only the
    // one holder is offered the items, with no other holder to take what does not fit.
    if (!itemData || slotId < 0 || static_cast<std::size_t>(slotId) >= m_ItemHolders.size()) return false;
    const ItemHolderPtr& holder = m_ItemHolders[static_cast<std::size_t>(slotId)];
    return holder && CollectionUtils::AddItem(itemData, amount, *holder, added);
}

void ItemContainer::RemoveItems(const std::string& itemName, int amount, int& removed) {
    CollectionUtils::RemoveItems(itemName, amount, m_ItemHolders, removed);
}

void ItemContainer::RemoveItems(const std::string& itemName, int amount) {
    int removed = 0;
    RemoveItems(itemName, amount, removed);
}

// Adds up the stacks, not the holders: stacks of 20 and 5 with this id give 25.
int ItemContainer::GetItemCount(int itemID) const {
    int count = 0;
    for (const auto& holder : m_ItemHolders)
        if (holder && holder->HasItem() && holder->CurrentItem()->Id() == itemID)
            count += holder->CurrentItem()->CurrentInStack();
    return count;
}

int ItemContainer::GetItemCount(const std::string& itemName) const {
    return CollectionUtils::GetItemCount(itemName, m_ItemHolders);
}

// Looks for this very object by address; another item with the same id does not match.
bool ItemContainer::HasItem(const SavableItem& item) const {
    for (const auto& holder : m_ItemHolders)
        if (holder && holder->CurrentItem().get() == &item) return true;
    return false;
}

bool ItemContainer::TryRemoveItem(const SavableItem& item) {
    return CollectionUtils::TryRemoveItem(item, m_ItemHolders);
}

} // namespace Emberwild::GUISystem
