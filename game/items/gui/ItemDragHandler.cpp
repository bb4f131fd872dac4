/*
 * Runs one drag at a time as a small state machine fed by the pointer messages of the collected
 * grids. On_BeginDrag takes the item out of its holder and records where it came from, On_Drag
 * moves the picture, and On_EndDrag picks a slot or the world and then clears the state. A drop
 * that cannot finish goes through PutBack, AddToInitialGrid and Rehome, each step dealing with
 * what the one before could not place. CancelDrag enters the same chain when a drag is cut short.
 * QuickMove stands apart and changes no drag state.
 */
#include "game/items/gui/ItemDragHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/core/ComponentDelegate.h"
#include "game/items/InventoryController.h"
#include "game/items/gui/GUIController.h"

namespace Emberwild::GUISystem {

namespace {

using PointerSlotContainer = void(Engine::PointerEventData&, Slot&, ItemContainer&);

// The event system's count wins; raw input is asked only when there is no event system. With
// neither the answer is 0, which passes the "at most one finger" checks.
int TouchCount() {
    if (Engine::EventSystem* events = Engine::EventSystem::current()) return events->touchCount();
    const Engine::Input* input = Engine::InputSystem::Current();
    return input ? input->touchCount() : 0;
}

// The raycast may hit a child of a slot, so the search climbs from the hit object through its
// parents and takes the first enabled slot. Null means either that nothing was hit or that no
// enabled slot lies above the hit; On_EndDrag treats both as a drop into the world.
Slot* SlotUnder(const Engine::PointerEventData& data) {
    for (Engine::Transform* t = data.pointerCurrentRaycast ? &data.pointerCurrentRaycast->transform() : nullptr; t;
         t = t->parent())
        for (Slot* slot : t->gameObject().GetComponents<Slot>())
            if (slot->isActiveAndEnabled()) return slot;
    return nullptr;
}

} // namespace

ItemDragHandler* ItemDragHandler::Instance() {
    static Engine::Ref<ItemDragHandler> instance;
    // Only a found handler is cached. While the Ref is empty, each call searches the scene again.
    if (!instance) instance = Engine::GameObject::FindObjectOfType<ItemDragHandler>(true);
    return instance.Get();
}

void ItemDragHandler::Start() {
    if (GUIController* controller = GUIController::Instance()) {
        // This is a copy of the controller's list, taken once: a grid added to the controller
        // later gets no listeners from here, and Unsubscribe walks this same copy.
        m_AllCollections = controller->Containers;
        m_Canvas = controller->m_Canvas;
    }
    Subscribe();
    if (InventoryController* inventory = InventoryController::Instance()) {
        inventory->State.AddChangeListener(BindTo<void()>(this, &ItemDragHandler::On_InventoryStateChanged));
        m_ListensToState = true;
    }
}

void ItemDragHandler::Subscribe() {
    for (const auto& container : m_AllCollections) {
        if (!container) continue;
        container->Slot_BeginDrag.AddListener(BindTo<PointerSlotContainer>(this, &ItemDragHandler::On_BeginDrag));
        container->Slot_Drag.AddListener(BindTo<PointerSlotContainer>(this, &ItemDragHandler::On_Drag));
        container->Slot_EndDrag.AddListener(BindTo<PointerSlotContainer>(this, &ItemDragHandler::On_EndDrag));
        container->Slot_PointerUp.AddListener(
            BindTo<void(Engine::PointerEventData&, Slot&)>(this, &ItemDragHandler::On_PointerUp));
    }
}

void ItemDragHandler::Unsubscribe() {
    for (const auto& container : m_AllCollections) {
        if (!container) continue;
        container->Slot_BeginDrag.RemoveListener({this, &ItemDragHandler::On_BeginDrag});
        container->Slot_Drag.RemoveListener({this, &ItemDragHandler::On_Drag});
        container->Slot_EndDrag.RemoveListener({this, &ItemDragHandler::On_EndDrag});
        container->Slot_PointerUp.RemoveListener({this, &ItemDragHandler::On_PointerUp});
    }
    // The flag is set only where the state listener was really added, so a handler destroyed
    // before Start, or started without an inventory, removes nothing.
    if (!m_ListensToState) return;
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->State.RemoveChangeListener({this, &ItemDragHandler::On_InventoryStateChanged});
    m_ListensToState = false;
}

void ItemDragHandler::Update() {
    // A second finger turns the gesture into something else; the item goes home.
    if (m_Dragging && TouchCount() > 1) CancelDrag();
}

// CancelDrag does nothing when idle, so being disabled and then destroyed puts the item back only
// once.
void ItemDragHandler::OnDisable() { CancelDrag(); }

void ItemDragHandler::OnDestroy() {
    CancelDrag();
    Unsubscribe();
}

void ItemDragHandler::On_InventoryStateChanged() {
    InventoryController* inventory = InventoryController::Instance();
    if (inventory && inventory->IsClosed()) CancelDrag();
}

bool ItemDragHandler::SplitKeyHeld() const {
    const Engine::Input* input = Engine::InputSystem::Current();
    return input && input->GetKey(m_SplitKey);
}

// TakeItem dereferences the slot's holder and item without checking, so it depends on this test. A
// second drag is refused while one runs because the item and its origin have room for one drag
// only.
bool ItemDragHandler::CanBeginDrag(const Slot& slot) const {
    InventoryController* inventory = InventoryController::Instance();
    // An item without a definition (a save naming an id the database lacks) cannot be stacked or dropped.
    return !m_Dragging && slot.HasItem() && slot.CurrentItem()->ItemData() && inventory && !inventory->IsClosed() &&
           TouchCount() <= 1;
}

void ItemDragHandler::On_BeginDrag(Engine::PointerEventData& data, Slot& slot, ItemContainer& container) {
    if (!CanBeginDrag(slot)) return;
    m_Dragging = true;
    m_InitialSlot = &slot;
    // Holder and holder list are kept as they are now, before TakeItem changes the slot; PutBack
    // and the grid fallback work from these and not from the slot.
    m_InitialHolder = slot.ItemHolder;
    m_InitialHolders = container.Holders();
    // The item must be taken before the picture is made, since CreatePicture reads m_DraggedItem.
    TakeItem(slot);
    CreatePicture(slot, data.position);
}

void ItemDragHandler::TakeItem(Slot& slot) {
    const SavableItemPtr& held = slot.ItemHolder->CurrentItem();
    int stack = held->CurrentInStack();
    if (SplitKeyHeld() && stack >= 2) {
        // Integer division leaves the larger half behind: of 5, 2 are dragged and 3 stay. A stack
        // of 1 cannot be split and is taken whole below. The new stack is given the same property
        // values as the old one.
        int dragged = stack / 2;
        m_DraggedItem = std::make_shared<SavableItem>(held->ItemData(), dragged, &held->CurrentPropertyValues());
        held->SetCurrentInStack(stack - dragged);
        return;
    }
    // This shared pointer must be copied before the holder is emptied: held is only a reference
    // and may refer to the holder's own pointer.
    m_DraggedItem = held;
    slot.ItemHolder->SetItem(nullptr);
}

void ItemDragHandler::CreatePicture(const Slot& slot, Engine::Vector2 pointer) {
    Engine::Canvas* canvas = m_Canvas ? m_Canvas.Get() : slot.GetComponentInParent<Engine::Canvas>();
    auto* slotRect = slot.GetComponent<Engine::RectTransform>();
    // Without a canvas or slot rectangle the drag still runs, just with no picture; On_Drag and
    // StopDragging both check for that.
    if (!canvas || !slotRect) return;
    Engine::Rect shown = slotRect->rect();
    Engine::GameObject* picture = slot.GetDragTemplate(*m_DraggedItem, m_DraggedItemAlpha);
    picture->transform().SetParent(&canvas->transform(), false);
    picture->transform().SetAsLastSibling();
    picture->transform().SetLocalScale(Engine::Vector3::One() * m_DraggedItemScale);
    auto* rect = picture->GetComponent<Engine::RectTransform>();
    rect->layout.anchorMin = rect->layout.anchorMax = {0.0f, 0.0f};
    rect->layout.pivot = {0.5f, 0.5f};
    // The slot's own scale is divided out of the shown size, so 80 wide at scale 0.8 becomes 100;
    // m_DraggedItemScale then applies on top through the picture's local scale.
    rect->layout.sizeDelta = {shown.width / slotRect->transform().localScale().x,
                              shown.height / slotRect->transform().localScale().y};
    rect->SetScreenPosition(shown.center());
    m_DraggedItemRT = rect;
    // Keeps the picture from jumping to the pointer. With the slot centre at (100, 100) and the
    // pointer at (110, 95) the offset is (-10, 5), so a pointer at (210, 195) puts the picture at
    // (200, 200).
    m_DragOffset = shown.center() - pointer;
}

void ItemDragHandler::On_Drag(Engine::PointerEventData& data, Slot&, ItemContainer&) {
    if (m_Dragging && m_DraggedItemRT) m_DraggedItemRT->SetScreenPosition(data.position + m_DragOffset);
}

void ItemDragHandler::On_EndDrag(Engine::PointerEventData& data, Slot&, ItemContainer&) {
    if (!m_Dragging) return;
    if (Slot* target = SlotUnder(data))
        DropOnSlot(*target);
    else
        DropIntoWorld();
    // Must come last: the drop methods still read the item and its origin, and this call forgets
    // both.
    StopDragging();
}

// Chooses by what the target holds: nothing means a plain move, the same item with room left means
// stacking, and everything else means a swap. A refused item or an unlinked slot sends the dragged
// item back.
void ItemDragHandler::DropOnSlot(Slot& target) {
    if (!target.AllowsItem(*m_DraggedItem)) {
        PutBack(m_DraggedItem);
        return;
    }
    if (!target.ItemHolder) {
        Engine::Log::Error("You tried to drop an item over a Slot which is not linked with any holder.");
        PutBack(m_DraggedItem);
        return;
    }
    if (!target.HasItem()) {
        target.ItemHolder->SetItem(m_DraggedItem);
        return;
    }
    const SavableItem& there = *target.CurrentItem();
    int stackSize = m_DraggedItem->ItemData()->StackSize();
    // A full stack of the same item fails the last test and is swapped. Dropping a split half back
    // on its own slot passes, so the halves join again.
    if (there.Id() == m_DraggedItem->Id() && stackSize >= 2 && there.CurrentInStack() < stackSize) {
        StackOnto(target);
        return;
    }
    SwapWith(target);
}

void ItemDragHandler::StackOnto(Slot& target) {
    const SavableItem& dragged = *m_DraggedItem;
    int added = 0;
    target.ItemHolder->TryAddItem(dragged.ItemData(), dragged.CurrentInStack(), added,
                                  &dragged.CurrentPropertyValues());
    // With 8 dragged onto a stack that takes 5, the rest is 3. It goes to the source holder if the
    // whole stack had been lifted; after a split that holder is occupied and the rest goes through
    // the grid.
    int rest = dragged.CurrentInStack() - added;
    if (rest <= 0) return;
    if (m_InitialHolder && !m_InitialHolder->HasItem()) {
        m_InitialHolder->SetItem(
            std::make_shared<SavableItem>(dragged.ItemData(), rest, &dragged.CurrentPropertyValues()));
        return;
    }
    AddToInitialGrid(dragged.ItemData(), rest, dragged.CurrentPropertyValues());
}

void ItemDragHandler::SwapWith(Slot& target) {
    // Copied as an owning pointer, because the target's holder is overwritten before this item is
    // placed in the source.
    SavableItemPtr there = target.CurrentItem();
    // DropOnSlot has already asked whether the target accepts the dragged item; a swap also needs
    // the source slot to accept the other one.
    if (!m_InitialSlot || !m_InitialHolder || !m_InitialSlot->AllowsItem(*there)) {
        PutBack(m_DraggedItem);
        return;
    }
    if (m_InitialHolder->HasItem()) {
        // The kept half of a split still sits there: no swap, the dragged half goes home.
        AddToInitialGrid(m_DraggedItem->ItemData(), m_DraggedItem->CurrentInStack(),
                         m_DraggedItem->CurrentPropertyValues());
        return;
    }
    target.ItemHolder->SetItem(m_DraggedItem);
    m_InitialHolder->SetItem(there);
}

void ItemDragHandler::DropIntoWorld() {
    InventoryController* inventory = InventoryController::Instance();
    // The source slot was emptied (or split) when the drag began, so there is no parent slot to clear.
    if (inventory && inventory->Try_DropItem(m_DraggedItem, nullptr)) return;
    // Refused by the world: back into the grid it came from, its first free slot first.
    if (m_DraggedItem)
        AddToInitialGrid(m_DraggedItem->ItemData(), m_DraggedItem->CurrentInStack(),
                         m_DraggedItem->CurrentPropertyValues());
}

void ItemDragHandler::PutBack(const SavableItemPtr& item) {
    if (!item) return;
    // After a split the holder still has the kept half, and SetItem here would overwrite it, so
    // the dragged half is offered to the whole grid.
    if (m_InitialHolder && !m_InitialHolder->HasItem()) {
        m_InitialHolder->SetItem(item);
        return;
    }
    AddToInitialGrid(item->ItemData(), item->CurrentInStack(), item->CurrentPropertyValues());
}

void ItemDragHandler::AddToInitialGrid(const ItemDataPtr& itemData, int amount,
                                       const ItemProperty::ValueList& properties) {
    // AddItem returns how many it placed: if 7 of 10 fit, Rehome gets the other 3.
    int added = CollectionUtils::AddItem(itemData, amount, m_InitialHolders, &properties);
    if (added < amount) Rehome(itemData, amount - added, properties);
}

void ItemDragHandler::Rehome(const ItemDataPtr& itemData, int amount, const ItemProperty::ValueList& properties) {
    InventoryController* inventory = InventoryController::Instance();
    auto rest = std::make_shared<SavableItem>(itemData, amount, &properties);
    if (inventory && inventory->Try_DropItem(rest, nullptr)) return;
    if (inventory) {
        for (const auto* holders : {&inventory->InventoryHolders(), &inventory->HotbarHolders()}) {
            // The amount shrinks as it goes, so each list is offered only what is left: of 5, if
            // the inventory takes 3, the hotbar is offered 2.
            amount -= CollectionUtils::AddItem(itemData, amount, *holders, &properties);
            if (amount <= 0) return;
        }
    }
    Engine::Log::Error("[ItemDragHandler] - No room and no place in the world for " + std::to_string(amount) + " x " +
                       itemData->Name() + "; they could not be put back.");
}

// Forgets the item without placing it anywhere, so a caller must have found it a home first.
void ItemDragHandler::StopDragging() {
    if (m_DraggedItemRT) {
        m_DraggedItemRT->gameObject().SetActive(false);
        Engine::Object::Destroy(&m_DraggedItemRT->gameObject());
    }
    m_DraggedItemRT = nullptr;
    m_DraggedItem = nullptr;
    m_InitialSlot = nullptr;
    m_InitialHolder = nullptr;
    m_InitialHolders.clear();
    m_Dragging = false;
}

void ItemDragHandler::CancelDrag() {
    if (!m_Dragging) return;
    // A local owner keeps the item alive through PutBack, whatever happens to m_DraggedItem
    // meanwhile.
    SavableItemPtr item = m_DraggedItem;
    PutBack(item);
    StopDragging();
}

void ItemDragHandler::On_PointerUp(Engine::PointerEventData& data, Slot& slot) {
    // A click, not the end of a drag: the split key then means "move elsewhere".
    if (m_Dragging || data.dragging || data.pointerId != -1 || !SplitKeyHeld()) return;
    QuickMove(slot);
}

// Items outside the inventory go to it; items inside go to the loot grid when that is open,
// otherwise to the hotbar. The item is added to the target first and taken from the source only
// for the count that arrived, so a full target changes nothing.
void ItemDragHandler::QuickMove(Slot& slot) {
    GUIController* controller = GUIController::Instance();
    if (!slot.HasItem() || !slot.Parent || !controller) return;
    std::string targetName = "Inventory";
    if (slot.Parent->Name() == "Inventory") {
        ItemContainer* loot = nullptr;
        for (const auto& container : controller->Containers)
            if (container && container->Name() == "Loot") loot = container.Get();
        targetName = loot && loot->IsOpen() ? "Loot" : "Hotbar";
    }
    ItemContainer* target = controller->GetContainer(targetName);
    if (!target || target == slot.Parent.Get()) return;
    SavableItemPtr item = slot.CurrentItem();
    // Read before the move, so that the comparison below uses the original count.
    int stack = item->CurrentInStack();
    int moved = 0;
    target->TryAddItem(*item, moved);
    if (moved <= 0) return;
    if (moved >= stack) {
        slot.ItemHolder->SetItem(nullptr);
        return;
    }
    // For a partial move, 3 of 10 say, the source keeps 7. RemoveFromStack needs an out parameter,
    // but its result is not used here.
    int removed = 0;
    slot.ItemHolder->RemoveFromStack(moved, removed);
}

} // namespace Emberwild::GUISystem
