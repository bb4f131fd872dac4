#pragma once
// A pose the held object eases into (idle, running, aiming, ...). A newly
// chosen pose continues from where the last one was, so switching never jumps.
#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"

namespace Emberwild {

class TransformOffset {
public:
    float m_LerpSpeed = 5.0f;
    Engine::Vector3 m_Position{};
    Engine::Vector3 m_Rotation{}; // Euler degrees

    Engine::Vector3 CurrentPosition() const { return m_CurrentPosition; }
    Engine::Vector3 CurrentRotation() const { return m_CurrentRotation; }
    TransformOffset GetClone() const { return *this; }

    // Each rotation axis takes the shorter way round.
    void Update(float deltaTime, Engine::Vector3& position, Engine::Quaternion& rotation);
    void ContinueFrom(Engine::Vector3 position, Engine::Vector3 rotation);
    void ContinueFrom(const TransformOffset& other);
    void Reset();

private:
    Engine::Vector3 m_CurrentPosition{};
    Engine::Vector3 m_CurrentRotation{};
};

} // namespace Emberwild
