/*
 * Settles which value a statistic takes when one is set: the old one, the new one, or the nearest
 * bound.
 */
#include "game/vitals/StatFilter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Emberwild {

float FilterStatValue(std::string_view statName, float lastValue, float newValue) {
    // Checked before the clamp, because clamp would let NaN through and turn infinity into an
    // accepted 100.
    if (!std::isfinite(newValue)) {
        Engine::Log::Warning("[Vitals] - Refused a non-finite " + std::string(statName) + " value; it stays at " +
                             std::to_string(lastValue) + ".");
        return lastValue;
    }
    const float clamped = std::clamp(newValue, 0.0f, 100.0f);
    if (clamped != newValue)
        Engine::Log::Warning("[Vitals] - " + std::string(statName) + " value " + std::to_string(newValue) +
                             " is outside 0..100 and was clamped.");
    return clamped;
}

} // namespace Emberwild
