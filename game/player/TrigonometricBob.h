#pragma once
// A sine/cosine bob cycle: one sideways swing and two vertical dips per cycle.
#include "base/math/Vector3.h"
#include "engine/util/AnimationCurve.h"

namespace Emberwild {

class TrigonometricBob {
public:
    static constexpr float HORIZONTAL_SPEED = 1.0f;
    static constexpr float VERTICAL_SPEED = 2.0f;

    bool m_Enabled = true;
    float m_Speed = 0.18f; // cycles per unit of speed per second
    float m_CooldownSpeed = 5.0f;
    float m_AmountX = 0.2f;
    float m_AmountY = 0.2f;
    Engine::AnimationCurve m_Curve = Engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);

    float Time() const { return m_Time; }
    void SetTime(float t) { m_Time = t; }
    TrigonometricBob GetClone() const { return *this; }

    Engine::Vector3 CalculateBob(float moveSpeed, float deltaTime);
    Engine::Vector3 Cooldown(float deltaTime);
    static float GetBestCooldownValue(float time);

private:
    Engine::Vector3 At(float t);
    float m_Time = 0.0f;
    Engine::Vector3 m_Vector;
};

} // namespace Emberwild
