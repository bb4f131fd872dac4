#pragma once
// Regeneration settings and pause timer of one statistic. Times are game
// time in seconds; the caller passes the current time and frame duration so
// the record stays plain data.

namespace Emberwild {

class StatRegenData {
public:
    bool m_Enabled = true;
    float m_Pause = 2.0f;        // seconds regeneration waits after the statistic was spent
    float m_Speed = 10.0f;       // points per second
    float m_NextRegenTime = 0.0f; // game time before which regeneration is paused

    bool Enabled() const { return m_Enabled; }
    bool IsPaused(float gameTime) const { return gameTime < m_NextRegenTime; }
    bool CanRegenerate(float gameTime) const { return m_Enabled && !IsPaused(gameTime); }
    float RegenDelta(float deltaTime) const { return m_Speed * deltaTime; }
    void Pause(float gameTime) { m_NextRegenTime = gameTime + m_Pause; }
};

} // namespace Emberwild
