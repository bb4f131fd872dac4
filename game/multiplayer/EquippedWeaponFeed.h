#pragma once
// Tells the player's third-person weapon what the owner holds, aims and
// swings, from the hub: the equipped item (by its place in m_HeldItems),
// the Aim activity and every approved attack. It sits on an owner-only
// object, so other copies never send; disabled, it sends nothing.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/PlayerBehaviour.h"

namespace Emberwild {

class PlayerWeapon;

class EquippedWeaponFeed : public PlayerBehaviour {
public:
    Engine::Ref<PlayerWeapon> m_Weapon;
    std::vector<std::string> m_HeldItems; // item names by third-person weapon index

    // The weapon index of an item name; -1 for none.
    int WeaponIndexOf(const std::string& itemName) const;

protected:
    void Start() override;

private:
    void OnChanged_EquippedItem();
    void OnStart_Aim();
    void OnStop_Aim();
    void On_Attack();
};

} // namespace Emberwild
