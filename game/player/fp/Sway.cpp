/*
 * Closes part of the gap to the scaled input per call: a tenth at speed 5 and 0.02 s.
 */
#include "game/player/fp/Sway.h"

#include <algorithm>

namespace Emberwild {

void Sway::CalculateSway(Engine::Vector2 input, float deltaTime) {
    if (!Enabled) return;
    const float k = std::clamp(LerpSpeed * deltaTime, 0.0f, 1.0f);
    const Engine::Vector2 target{input.x * Magnitude.x, input.y * Magnitude.y};
    m_Value = m_Value + (target - m_Value) * k;
}

} // namespace Emberwild
