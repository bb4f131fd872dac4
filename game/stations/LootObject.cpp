/*
 * Runs a box whose contents and in-use flag live in a ContainerSync, while this code adds the
 * filling, the screen and the lid. Start connects the callbacks, binds and creates the slots, and
 * the owner then generates the first items. Opening goes through OnInteract to SetLid, which sets
 * the shared lock and moves the lid; closing the inventory takes the same path back. A lock
 * message from another player enters at MoveLid instead, so it animates without being sent again.
 */
#include "game/stations/LootObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/core/MessageDisplayer.h"
#include "game/items/InventoryController.h"

namespace Emberwild {

// Copies settings but no running state. Sharing the holder pointers would make two boxes use the
// same slots, and m_Sync has to be built anew because it refers to its own box.
LootObject::LootObject(const LootObject& o)
    : InteractableObject(o),
      m_Capacity(o.m_Capacity),
      m_InitialItems(o.m_InitialItems),
      m_Cover(o.m_Cover),
      m_OpenSpeed(o.m_OpenSpeed),
      m_ClosedRotation(o.m_ClosedRotation),
      m_OpenRotation(o.m_OpenRotation),
      m_CurrentRotation(o.m_CurrentRotation),
      m_SaveItems(o.m_SaveItems) {}

void LootObject::Start() {
    m_Sync.m_LockEnabled = static_cast<bool>(m_Cover);
    // Set before Bind, so the first lock message to arrive already finds its callback.
    m_Sync.LockChanged = [this](bool open) { MoveLid(open); };
    m_Sync.Bind();
    CreateSlots();
}

void LootObject::CreateSlots() {
    std::vector<int> order;
    for (int i = 0; i < m_Capacity; ++i) {
        ItemHolders.push_back(std::make_shared<ItemHolder>());
        order.push_back(i);
    }
    // Has to come before the items are generated: the listeners it adds are what send those items
    // to the other devices.
    m_Sync.SetSlots(ItemHolders, order);
    // Only the owner fills the box: every copy generating its own would diverge,
    // and a late joiner would refill a looted crate.
    if (m_Sync.IsOwner()) GenerateInitialItems();
}

void LootObject::GenerateInitialItems() {
    const auto& database = GameController::ItemDatabase;
    if (!database) return;
    // Entry i goes to slot i, and surplus entries are dropped. An entry that cannot be generated
    // leaves its slot as it is without shifting the later ones.
    for (std::size_t i = 0; i < m_InitialItems.size() && i < ItemHolders.size(); ++i) {
        SavableItemPtr item;
        if (m_InitialItems[i].TryGenerate(*database, item)) ItemHolders[i]->SetItem(item);
    }
}

void LootObject::OnNetworkInstantiate(const Net::InstantiationInfo&) { m_Sync.AskItems(); }

void LootObject::SetLootItems(std::vector<int> ids, std::vector<int> amounts, std::vector<int> durabilities) {
    m_Sync.SetLootItems(std::move(ids), std::move(amounts), std::move(durabilities));
}

// Empty holders are stored too, because LoadContents matches entries to slots by position.
SavedSlots LootObject::SaveContents() const {
    SavedSlots slots;
    for (const ItemHolderPtr& holder : ItemHolders) slots.loot.push_back(ContainerSync::Saved(holder));
    return slots;
}

void LootObject::LoadContents(const SavedSlots& slots) { ContainerSync::Fill(ItemHolders, slots.loot); }

void LootObject::OnInteract(PlayerEventHandler&) {
    InventoryController* inventory = InventoryController::Instance();
    LootObject* self = this;
    // The tests stop at the first failure, so a box in use never asks the inventory to open it.
    if (Open() || !enabled() || !inventory || !inventory->OpenLootContainer.Try(self)) {
        if (MessageDisplayer* display = MessageDisplayer::Instance())
            display->PushMessage("Storage Box is used by another player!", {0, 0, 0, 0}, 16);
        return;
    }
    SetLid(true);
    // A lidless box still stops listening when the screen closes.
    if (!m_ListensToState) {
        inventory->State.AddChangeListener(BindTo<void()>(this, &LootObject::On_InventoryStateChanged));
        m_ListensToState = true;
    }
}

// The listener stays in place until the inventory reports closed, then removes itself so that the
// next opening can add it again.
void LootObject::On_InventoryStateChanged() {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory || !inventory->IsClosed()) return;
    SetLid(false);
    StopListening();
}

void LootObject::StopListening() {
    if (!m_ListensToState) return;
    m_ListensToState = false;
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->State.RemoveChangeListener({this, &LootObject::On_InventoryStateChanged});
}

void LootObject::SetLid(bool open) {
    if (!m_Cover) return;
    m_Sync.SetLocalLock(open);
    MoveLid(open);
}

// Two routines would pull m_CurrentRotation in different directions, so the old one is stopped
// first. An inactive object keeps its present lid angle.
void LootObject::MoveLid(bool open) {
    if (m_LidRoutine) StopRoutine(m_LidRoutine);
    m_LidRoutine = {};
    if (gameObject().activeInHierarchy())
        m_LidRoutine = StartRoutine(LidMovement(open ? m_OpenRotation : m_ClosedRotation));
}

// Covers a share of the remaining angle per frame, so the lid slows as it nears the target. At
// speed 6 and 0.02 s per frame the share is 0.12: from 0 towards 60 it goes to 7.2, then about
// 13.5. Starting from the current angle lets it turn back halfway.
Engine::Routine LootObject::LidMovement(float target) {
    while (std::fabs(target - m_CurrentRotation) > 0.1f) {
        // The clamp prevents overshoot on slow frames: 0.5 s × 6 would be 3, but 1 lands exactly
        // on the target.
        const float step = std::clamp(Engine::Time::deltaTime() * m_OpenSpeed, 0.0f, 1.0f);
        m_CurrentRotation += (target - m_CurrentRotation) * step;
        if (m_Cover) m_Cover->SetLocalEulerAngles({m_CurrentRotation, 0, 0});
        co_await Engine::NextFrame{};
    }
    m_LidRoutine = {};
}

void LootObject::OnDestroy() {
    StopListening();
    m_Sync.Unbind();
}

} // namespace Emberwild
