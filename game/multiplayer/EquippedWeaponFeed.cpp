/*
 * Subscribes to the player's hub once, in Start, and turns each event into one call on m_Weapon.
 * The handlers test the weapon and the enabled state when the event arrives, so a disabled feed
 * stays subscribed and merely skips what happens meanwhile.
 */
#include "game/multiplayer/EquippedWeaponFeed.h"

#include <algorithm>

#include "game/core/ComponentDelegate.h"
#include "game/items/SavableItem.h"
#include "game/multiplayer/PlayerWeapon.h"

namespace Emberwild {

int EquippedWeaponFeed::WeaponIndexOf(const std::string& itemName) const {
    const auto it = std::find(m_HeldItems.begin(), m_HeldItems.end(), itemName);
    // The place in the list is the weapon index, so reordering m_HeldItems changes which weapon is
    // shown. A name listed twice gives its first place.
    return it == m_HeldItems.end() ? -1 : static_cast<int>(it - m_HeldItems.begin());
}

void EquippedWeaponFeed::Start() {
    PlayerEventHandler* hub = Player();
    if (!hub) return;
    hub->EquippedItem.AddChangeListener(BindTo<void()>(this, &EquippedWeaponFeed::OnChanged_EquippedItem));
    hub->Aim.AddStartListener(BindTo<void()>(this, &EquippedWeaponFeed::OnStart_Aim));
    hub->Aim.AddStopListener(BindTo<void()>(this, &EquippedWeaponFeed::OnStop_Aim));
    hub->AttackOnce.AddListener(BindTo<void()>(this, &EquippedWeaponFeed::On_Attack));
}

void EquippedWeaponFeed::OnChanged_EquippedItem() {
    PlayerEventHandler* hub = Player();
    if (!hub || !m_Weapon || !isActiveAndEnabled()) return;
    const std::shared_ptr<SavableItem> item = hub->EquippedItem.Get();
    const int index = item ? WeaponIndexOf(item->Name()) : -1;
    // An empty hand and an item missing from the list both become -1, so going from one to the
    // other sends nothing.
    if (index != m_Weapon->WeaponID) m_Weapon->EquipWeapon(index);
}

void EquippedWeaponFeed::OnStart_Aim() {
    if (m_Weapon && isActiveAndEnabled()) m_Weapon->SetAim(true);
}

void EquippedWeaponFeed::OnStop_Aim() {
    if (m_Weapon && isActiveAndEnabled()) m_Weapon->SetAim(false);
}

void EquippedWeaponFeed::On_Attack() {
    if (m_Weapon && isActiveAndEnabled() && m_Weapon->WeaponID != -1) m_Weapon->FireAnim();
}

} // namespace Emberwild
