#pragma once
// The dip of the held object after a landing: down to the deepest point and
// back, each half as long as the curves say for the landing's strength.
#include "engine/core/Routine.h"
#include "engine/util/AnimationCurve.h"

namespace Emberwild {

class LerpControlledBob {
public:
    float m_MaxBobDuration = 0.15f; // seconds for each half of the dip
    float m_MaxBobAmount = -0.05f;  // the sign sets the direction along up
    Engine::AnimationCurve m_DurationCurve = Engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    Engine::AnimationCurve m_DisplacementCurve = Engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);

    float Value() const { return m_Value; }
    // Runs across physics steps, counting each step's time, so the dip lasts
    // as long at any frame rate. The owner stops it before starting another.
    Engine::Routine DoBobCycle(float displacement);
    void Stop() { m_Value = 0.0f; }

private:
    float m_Value = 0.0f;
};

} // namespace Emberwild
