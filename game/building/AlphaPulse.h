#pragma once
// The preview's breathing transparency: the alpha eases from where it is
// towards the maximum or the minimum over one duration, then turns round.
#include "base/math/Color.h"

namespace Emberwild::Building {

class AlphaPulse {
public:
    AlphaPulse(Engine::Color color, float min, float max);

    // Starts a half pulse of `duration` seconds unless one runs. A duration of
    // 0 or less jumps to the target at the next update.
    void StartPulse(float duration);
    // The alpha now; 0 while no pulse runs. A half pulse ends once its time
    // is up (not when the alpha happens to equal the target, which a float
    // may never do), and the next start heads the other way.
    float UpdatePulse();
    void StopPulse();

    bool IsLerping() const { return m_IsLerping; }
    bool PulsingAtMax() const { return m_PulsingAtMax; }

private:
    bool m_IsLerping = false;
    bool m_PulsingAtMax = false;
    float m_PulseMin;
    float m_PulseMax;
    float m_LerpDuration = 0.0f;
    float m_StartTime = 0.0f; // game time; 0 = not started
    Engine::Color m_ToPulse;
};

} // namespace Emberwild::Building
