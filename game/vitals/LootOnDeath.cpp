/*
 * Disables the loot container in Start and enables it when the hub sends Death; without a
 * container neither step does anything.
 */
#include "game/vitals/LootOnDeath.h"

#include "game/core/ComponentDelegate.h"

namespace Emberwild {

void LootOnDeath::Start() {
    if (EntityEventHandler* hub = Entity()) hub->Death.AddListener(BindTo<void()>(this, &LootOnDeath::On_Death));
    if (m_LootContainer) m_LootContainer->SetEnabled(false);
}

void LootOnDeath::On_Death() {
    if (m_LootContainer) m_LootContainer->SetEnabled(true);
}

} // namespace Emberwild
