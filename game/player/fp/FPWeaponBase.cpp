/*
 * Gives both attack tryers a refusing default and turns the last unit of durability into
 * destruction of the equipped item.
 */
#include "game/player/fp/FPWeaponBase.h"

#include "game/player/fp/ItemWear.h"

namespace Emberwild {

bool FPWeaponBase::TryAttackOnce(Engine::Camera&) { return false; }
bool FPWeaponBase::TryAttackContinuously(Engine::Camera&) { return false; }

void FPWeaponBase::Wear() {
    if (ItemWear::WearOneUnit(m_Durability.get()) && Player()) Player()->DestroyEquippedItem.Try();
}

} // namespace Emberwild
