#include "game/multiplayer/WeaponSpear.h"

#include "engine/view/MeshRenderer.h"

namespace Emberwild {

void WeaponSpear::ShotEffects() {
    if (mesh) mesh->SetEnabled(false);
    StopRoutine(m_Showing);
    m_Showing = StartRoutine(ShowSpearLater());
}

Engine::Routine WeaponSpear::ShowSpearLater() {
    co_await Engine::WaitForSeconds{kSpearHidden};
    if (mesh) mesh->SetEnabled(true);
}

} // namespace Emberwild
