/*
 * Builds a fresh ShakeInstance from the stored settings for every shake and passes it to the
 * camera controller, doing nothing when there is none.
 */
#include "game/player/GenericShake.h"

#include <algorithm>

#include "game/player/FPCameraController.h"
#include "game/player/ShakeInstance.h"

namespace Emberwild {

std::shared_ptr<ShakeInstance> GenericShake::GetShakeInstance(float scale) const {
    auto shake = std::make_shared<ShakeInstance>(m_Magnitude, m_Roughness, m_FadeInTime, m_FadeOutTime);
    shake->PositionInfluence = m_PositionInfluence;
    shake->RotationInfluence = m_RotationInfluence;
    // The scale has a lower bound: with a minimum of 0.5, a request of 0.2 counts as 0.5.
    shake->SetScaleMagnitude(shake->ScaleMagnitude() * std::max(scale, m_MinMagnitudeScale));
    return shake;
}

void GenericShake::Shake(float scale) const {
    if (FPCameraController* camera = FPCameraController::Instance()) camera->Shake(GetShakeInstance(scale));
}

} // namespace Emberwild
