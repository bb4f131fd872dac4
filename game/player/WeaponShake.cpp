/*
 * Builds a new ShakeInstance from the template's settings on each call and hands it to the current
 * camera controller, so that overlapping shots do not share one; without a controller nothing
 * shakes.
 */
#include "game/player/WeaponShake.h"

#include "game/player/FPCameraController.h"
#include "game/player/ShakeInstance.h"

namespace Emberwild {

std::shared_ptr<ShakeInstance> WeaponShake::GetShakeInstance() const {
    auto shake = std::make_shared<ShakeInstance>(m_Magnitude, m_Roughness, m_FadeInTime, m_FadeOutTime);
    shake->PositionInfluence = m_PositionInfluence;
    shake->RotationInfluence = m_RotationInfluence;
    shake->SetIsWeapon(true);
    return shake;
}

void WeaponShake::Shake() const {
    if (FPCameraController* camera = FPCameraController::Instance()) camera->Shake(GetShakeInstance());
}

} // namespace Emberwild
