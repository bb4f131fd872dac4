#pragma once
// Regeneration settings and pause timer of one statistic, in game time.
#include "engine/core/Time.h"

namespace Emberwild {

class StatRegenData {
public:
    bool m_Enabled = true;
    float m_Pause = 2.0f;         // seconds regeneration waits after the statistic was spent
    float m_Speed = 10.0f;        // points per second
    float m_NextRegenTime = 0.0f; // game time before which regeneration is paused

    bool Enabled() const { return m_Enabled; }
    bool IsPaused() const { return Engine::Time::time() < m_NextRegenTime; }
    bool CanRegenerate() const { return m_Enabled && !IsPaused(); }
    float RegenDelta() const { return m_Speed * Engine::Time::deltaTime(); }
    void Pause() { m_NextRegenTime = Engine::Time::time() + m_Pause; }
};

} // namespace Emberwild
