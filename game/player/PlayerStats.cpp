/*
 * Turns the equipment the local player wears into one defense number on the player's hub. Start
 * subscribes to the inventory's EquipmentChanged, the handler recounts the worn pieces and stores
 * the total through SetDefense, and OnDestroy takes the subscription back.
 */
#include "game/player/PlayerStats.h"

#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/InventoryController.h"
#include "game/items/SavableItem.h"

namespace Emberwild {

bool PlayerStats::IsLocal() const {
    const PlayerEventHandler* hub = Player();
    return hub && GameController::LocalPlayer.Get() == hub;
}

void PlayerStats::Start() { SetPlayer(); }

void PlayerStats::SetPlayer() {
    InventoryController* inventory = InventoryController::Instance();
    // Without an inventory or a local hub nothing is bound and m_Listening stays false, so a later
    // call can still succeed.
    if (m_Listening || !inventory || !IsLocal()) return;
    inventory->EquipmentChanged.AddListener(BindTo<void(ItemHolder&)>(this, &PlayerStats::On_EquipmentChanged));
    m_Listening = true;
}

void PlayerStats::OnDestroy() {
    if (!m_Listening) return;
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->EquipmentChanged.RemoveListener({this, &PlayerStats::On_EquipmentChanged});
}

void PlayerStats::SetDefense(int defense) {
    if (PlayerEventHandler* hub = Player()) hub->Defense.Set(defense);
}

// The changed holder is ignored, as the full recount covers removals too. Pieces with 10 and 5 and
// one without the property give 15.
void PlayerStats::On_EquipmentChanged(ItemHolder&) {
    const InventoryController* inventory = InventoryController::Instance();
    if (!inventory) return;
    int defense = 0;
    for (const ItemHolderPtr& holder : inventory->GetEquipmentHolders()) {
        std::shared_ptr<ItemProperty::Value> value;
        if (holder && holder->HasItem() && holder->CurrentItem()->FindPropertyValue("Defense", value))
            defense += value->Int().Current();
    }
    SetDefense(defense);
}

} // namespace Emberwild
