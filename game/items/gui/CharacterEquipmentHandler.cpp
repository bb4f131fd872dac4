/*
 * Listens to the holders behind the equipment slots and passes their updates on as the inventory's
 * EquipmentChanged. Beside each holder it remembers the item last seen there, which tells a newly
 * worn piece from a change to the same piece.
 */
#include "game/items/gui/CharacterEquipmentHandler.h"

#include "game/core/ComponentDelegate.h"
#include "game/items/InventoryController.h"
#include "game/items/gui/ItemContainer.h"

namespace Emberwild::GUISystem {

void CharacterEquipmentHandler::Start() {
    InventoryController* inventory = InventoryController::Instance();
    if (m_EquipSlots.empty() && inventory && Controller())
        for (const std::string& place : inventory->EquipmentList())
            if (ItemContainer* grid = Controller()->GetContainer(place))
                for (Slot* slot : grid->Slots()) m_EquipSlots.emplace_back(slot);
    for (const Engine::Ref<Slot>& slot : m_EquipSlots) {
        if (!slot || !slot->ItemHolder) continue;
        slot->ItemHolder->Updated.AddListener(
            BindTo<void(ItemHolder&)>(this, &CharacterEquipmentHandler::On_HolderUpdated));
        // The item already worn is recorded, so its next update plays no sound. The holder pointer
        // is kept for OnDestroy to detach from the same holder.
        m_Followed.push_back({slot->ItemHolder, slot->ItemHolder->CurrentItem()});
    }
}

void CharacterEquipmentHandler::OnDestroy() {
    for (const Followed& followed : m_Followed)
        followed.Holder->Updated.RemoveListener({this, &CharacterEquipmentHandler::On_HolderUpdated});
}

void CharacterEquipmentHandler::On_HolderUpdated(ItemHolder& holder) {
    if (InventoryController* inventory = InventoryController::Instance()) inventory->EquipmentChanged.Send(holder);
    for (Followed& followed : m_Followed) {
        if (followed.Holder.get() != &holder) continue;
        const SavableItemPtr& item = holder.CurrentItem();
        // An emptied holder is not a new piece but does clear Worn, so putting the same item back
        // on plays the sound again.
        const bool newPiece = item && followed.Worn.lock() != item;
        followed.Worn = item;
        if (newPiece) m_EquipAudio.Play(ItemSelectionMethod::RandomlyButExcludeLast, m_AudioSource.Get(), 1.0f);
    }
}

} // namespace Emberwild::GUISystem
