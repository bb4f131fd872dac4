#pragma once
// A shake template of the weapon kind: its X channel is a constant kick.
#include <memory>

#include "base/math/Vector3.h"

namespace Emberwild {

class ShakeInstance;

class WeaponShake {
public:
    float m_Magnitude = 15.0f;
    float m_Roughness = 3.0f;
    Engine::Vector3 m_PositionInfluence{0.01f, 0.01f, 0.01f};
    Engine::Vector3 m_RotationInfluence{0.8f, 0.5f, 0.5f};
    float m_FadeInTime = 0.2f;
    float m_FadeOutTime = 0.3f;

    std::shared_ptr<ShakeInstance> GetShakeInstance() const;
    void Shake() const;
};

} // namespace Emberwild
