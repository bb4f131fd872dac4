/*
 * Lets the body animator decide when PlayerWeapon swaps its model; an animator with no
 * PlayerWeapon above it is ignored.
 */
#include "game/multiplayer/WeaponChanging.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/multiplayer/PlayerWeapon.h"

namespace Emberwild {

void WeaponChanging::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    if (PlayerWeapon* weapon = animator.GetComponentInParent<PlayerWeapon>()) weapon->ChangeWeapon();
}

} // namespace Emberwild
