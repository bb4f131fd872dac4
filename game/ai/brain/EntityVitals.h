#pragma once
// A creature's hunger: it grows hungry m_HungerRegenerationTime seconds
// after its last meal (the first counts from its spawn) and tells the brain.
namespace Emberwild::AI {

class AIBrain;

class EntityVitals {
public:
    float m_HungerRegenerationTime = 180.0f; // seconds from a meal to hunger

    void Initialize(float now) { m_LastTimeFed = now; }
    void Update(AIBrain& brain);

    float LastTimeFed() const { return m_LastTimeFed; }
    void SetLastTimeFed(float time) { m_LastTimeFed = time; }
    bool IsHungry() const { return m_IsHungry; }
    void SetIsHungry(bool hungry) { m_IsHungry = hungry; }

private:
    float m_LastTimeFed = 0.0f;
    bool m_IsHungry = false;
};

} // namespace Emberwild::AI
