#include "game/multiplayer/WeaponBow.h"

namespace Emberwild {

// A second shot while the arrow is away restarts the wait: it comes back half a second after the latest shot.
void WeaponBow::ShotEffects() {
    if (arrow) arrow->SetActive(false);
    StopRoutine(m_Showing);
    m_Showing = StartRoutine(ShowArrowLater());
}

Engine::Routine WeaponBow::ShowArrowLater() {
    co_await Engine::WaitForSeconds{kArrowHidden};
    if (arrow) arrow->SetActive(true);
}

void WeaponBow::OnEnable() {
    if (arrow) arrow->SetActive(true);
}

void WeaponBow::OnDisable() {
    if (arrow) arrow->SetActive(false);
}

} // namespace Emberwild
