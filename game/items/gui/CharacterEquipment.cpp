/*
 * Keeps the figure in step with the equipment holders. Each EquipmentChanged is matched by item
 * name against the pieces, which show or hide and remember the holder they came from; the
 * underwear is settled last from those remembered holders. Changes of worn flags go through Report
 * to the player's character.
 */
#include "game/items/gui/CharacterEquipment.h"

#include "engine/core/GameObject.h"
#include "game/core/ComponentDelegate.h"
#include "game/items/InventoryController.h"
#include "game/items/SavableItem.h"

namespace Emberwild::GUISystem {

void CharacterEquipment::Start() {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory) return;
    inventory->EquipmentChanged.AddListener(BindTo<void(ItemHolder&)>(this, &CharacterEquipment::On_EquipmentChanged));
    m_Listening = true;
}

void CharacterEquipment::OnDestroy() {
    // Start leaves the flag false when there was no inventory to listen to.
    if (!m_Listening) return;
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->EquipmentChanged.RemoveListener({this, &CharacterEquipment::On_EquipmentChanged});
}

bool CharacterEquipment::DisablesUnderwear(const ItemHolder& holder) {
    std::shared_ptr<ItemProperty::Value> flag;
    // The property must exist and be true; an empty holder or a missing property covers nothing.
    return holder.HasItem() && holder.CurrentItem()->FindPropertyValue("Disable Underwear", flag) && flag->Bool();
}

// Wear ticks repeat the same state: only a flag that changes is told, so they send nothing to the room.
void CharacterEquipment::Report(int index, bool worn) {
    // The reference is to a plain component, so the cast finds its ArmorWearer side. An unset
    // reference or another kind of component gives null, and nothing is reported.
    auto* wearer = dynamic_cast<ArmorWearer*>(playerManager.Get());
    if (wearer && wearer->IsWorn(index) != worn) wearer->EquipArmor(index, worn);
}

void CharacterEquipment::On_EquipmentChanged(ItemHolder& holder) {
    for (EquipmentPiece& piece : m_EquipmentPieces) {
        if (holder.HasItem() && holder.CurrentItem()->Name() == piece.m_ItemName) {
            if (piece.m_Object) piece.m_Object->SetActive(true);
            piece.CorrespondingHolder = &holder;
            Report(piece.m_ItemID, true);
            if (DisablesUnderwear(holder)) {
                if (m_Underwear) m_Underwear->SetActive(false);
                Report(kUnderwearIndex, false);
            }
        } else if (piece.CorrespondingHolder == &holder) {
            if (piece.m_Object) piece.m_Object->SetActive(false);
            piece.CorrespondingHolder = nullptr;
            Report(piece.m_ItemID, false);
        }
    }
    // Runs after the loop because it reads the links the loop has just updated.
    HandleUnderwear(holder);
}

void CharacterEquipment::HandleUnderwear(ItemHolder&) {
    if (!m_Underwear || m_Underwear->activeSelf()) return;
    // If two worn pieces cover the underwear and one is taken off, the other keeps it hidden.
    for (const EquipmentPiece& piece : m_EquipmentPieces)
        if (piece.CorrespondingHolder && DisablesUnderwear(*piece.CorrespondingHolder)) return;
    m_Underwear->SetActive(true);
    Report(kUnderwearIndex, true);
}

std::vector<std::string> CharacterEquipment::ShownPieces() const {
    std::vector<std::string> names;
    for (const EquipmentPiece& piece : m_EquipmentPieces)
        if (piece.m_Object && piece.m_Object->activeSelf()) names.push_back(piece.m_ItemName);
    return names;
}

} // namespace Emberwild::GUISystem
