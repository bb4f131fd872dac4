#pragma once
// A lag behind the look input: the value eases towards the input scaled per
// axis, so the held object trails a turn of the head and settles after it.
#include "base/math/Vector2.h"

namespace Emberwild {

class Sway {
public:
    bool Enabled = true;
    Engine::Vector2 Magnitude{1.0f, 1.0f};
    float LerpSpeed = 5.0f;

    Engine::Vector2 Value() const { return m_Value; }
    Sway GetClone() const { return *this; }
    // Nothing while disabled; a step of the lerp, never past the target.
    void CalculateSway(Engine::Vector2 input, float deltaTime);

private:
    Engine::Vector2 m_Value{};
};

} // namespace Emberwild
