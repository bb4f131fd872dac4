/*
 * Sets each source's volume every frame to its curve's value at the current normalised time,
 * multiplied by its factor.
 */
#include "game/world/AmbienceController.h"

#include "game/core/GameController.h"

namespace Emberwild {

void AmbienceController::Update() {
    const float t = GameController::NormalizedTime;
    if (m_DayAudioSrc) m_DayAudioSrc->SetVolume(m_DayVolCurve.Evaluate(t) * m_DayVolFactor);
    if (m_NightAudioSrc) m_NightAudioSrc->SetVolume(m_NightVolCurve.Evaluate(t) * m_NightVolFactor);
}

} // namespace Emberwild
