/*
 * Updates the item state before sending Draw or Holster, so listeners see the new item on a draw
 * and none on a holster.
 */
#include "game/player/fp/FPObject.h"

#include "engine/core/Time.h"
#include "game/items/SavableItem.h"

namespace Emberwild {

void FPObject::On_Draw(std::shared_ptr<SavableItem> correspondingItem) {
    IsEnabled = true;
    CorrespondingItem = std::move(correspondingItem);
    LastDrawTime = Engine::Time::time();
    // Cleared first so that no value from an earlier item remains.
    m_Durability = nullptr;
    if (CorrespondingItem) CorrespondingItem->FindPropertyValue("Durability", m_Durability);
    Draw.Send();
}

void FPObject::On_Holster() {
    IsEnabled = false;
    CorrespondingItem = nullptr;
    m_Durability = nullptr;
    Holster.Send();
}

} // namespace Emberwild
