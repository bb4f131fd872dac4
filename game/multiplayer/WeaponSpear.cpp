/*
 * Hides the spear's mesh through HideFor, whose callback holds its own reference and checks it
 * first.
 */
#include "game/multiplayer/WeaponSpear.h"

#include "engine/view/MeshRenderer.h"

namespace Emberwild {

void WeaponSpear::ShotEffects() {
    const Engine::Ref<Engine::MeshRenderer> shaft = mesh;
    HideFor(kSpearHidden, [shaft](bool shown) {
        if (shaft) shaft->SetEnabled(shown);
    });
}

} // namespace Emberwild
