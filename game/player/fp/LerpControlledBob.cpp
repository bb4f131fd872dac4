/*
 * Moves the bob value linearly to a peak and back in two timed loops, one physics step per pass.
 */
#include "game/player/fp/LerpControlledBob.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Emberwild {

Engine::Routine LerpControlledBob::DoBobCycle(float displacement) {
    const float duration = m_MaxBobDuration * m_DurationCurve.Evaluate(displacement);
    const float amount = m_MaxBobAmount * m_DisplacementCurve.Evaluate(displacement);
    // A duration of zero skips both loops, so the division never meets it.
    for (float elapsed = 0.0f; elapsed < duration; elapsed += Engine::Time::fixedDeltaTime()) {
        m_Value = amount * std::clamp(elapsed / duration, 0.0f, 1.0f);
        co_await Engine::WaitForFixedUpdate{};
    }
    for (float elapsed = 0.0f; elapsed < duration; elapsed += Engine::Time::fixedDeltaTime()) {
        m_Value = amount - amount * std::clamp(elapsed / duration, 0.0f, 1.0f);
        co_await Engine::WaitForFixedUpdate{};
    }
    // The loop stops short of the end: with 0.15 s and 0.02 s steps it last ran at 0.14, leaving a
    // fifteenth of the amount.
    m_Value = 0.0f;
}

} // namespace Emberwild
