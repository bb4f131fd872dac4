/*
 * Eases a position and Euler rotation towards a target pose and hands out the result; ContinueFrom
 * and Reset replace only the eased pose, leaving the target alone.
 */
#include "game/player/fp/TransformOffset.h"

#include <algorithm>
#include <cmath>

namespace Emberwild {
namespace {

// The signed difference from `from` to `to` in (-180, 180].
float ShortestTurn(float from, float to) {
    // From 350 to 10, fmod gives -340, which becomes 20; from 10 to 350 it gives 340, which
    // becomes -20.
    float difference = std::fmod(to - from, 360.0f);
    if (difference < 0.0f) difference += 360.0f;
    return difference > 180.0f ? difference - 360.0f : difference;
}

} // namespace

void TransformOffset::Update(float deltaTime, Engine::Vector3& position, Engine::Quaternion& rotation) {
    const float k = std::clamp(m_LerpSpeed * deltaTime, 0.0f, 1.0f);
    m_CurrentPosition = m_CurrentPosition + (m_Position - m_CurrentPosition) * k;
    // The angles are not wrapped and may leave 0 to 360; ShortestTurn takes out whole turns on the
    // next step.
    m_CurrentRotation = {m_CurrentRotation.x + ShortestTurn(m_CurrentRotation.x, m_Rotation.x) * k,
                         m_CurrentRotation.y + ShortestTurn(m_CurrentRotation.y, m_Rotation.y) * k,
                         m_CurrentRotation.z + ShortestTurn(m_CurrentRotation.z, m_Rotation.z) * k};
    position = m_CurrentPosition;
    rotation = Engine::Quaternion::Euler(m_CurrentRotation);
}

void TransformOffset::ContinueFrom(Engine::Vector3 position, Engine::Vector3 rotation) {
    m_CurrentPosition = position;
    m_CurrentRotation = rotation;
}

void TransformOffset::ContinueFrom(const TransformOffset& other) {
    ContinueFrom(other.m_CurrentPosition, other.m_CurrentRotation);
}

void TransformOffset::Reset() { ContinueFrom({}, {}); }

} // namespace Emberwild
