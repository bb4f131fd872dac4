#pragma once
// Drains one statistic every frame and, while it is empty, hurts the entity
// once per damage period.
#include "game/core/Attempt.h"
#include "game/core/HealthEventData.h"
#include "game/core/Value.h"

namespace Emberwild {

class StatDepleter {
public:
    float m_DepletionRate = 1.0f;  // points per second
    float m_Damage = 3.0f;         // health points taken each period while empty
    float m_DamagePeriod = 3.0f;   // seconds between such hits
    float m_LastDamageTime = 0.0f; // game time of the last such hit

    void Update(Value<float>& statValue, Attempt<HealthEventData>& healthChanger, DamageType damageType);
};

} // namespace Emberwild
