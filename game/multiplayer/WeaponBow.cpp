#include "game/multiplayer/WeaponBow.h"

namespace Emberwild {

// A second shot while the arrow is away restarts the wait: it comes back half a second after the latest shot.
void WeaponBow::ShotEffects() {
    const Engine::Ref<Engine::GameObject> nocked = arrow;
    HideFor(kArrowHidden, [nocked](bool shown) {
        if (nocked) nocked->SetActive(shown);
    });
}

void WeaponBow::OnEnable() {
    if (arrow) arrow->SetActive(true);
}

void WeaponBow::OnDisable() {
    if (arrow) arrow->SetActive(false);
}

} // namespace Emberwild
