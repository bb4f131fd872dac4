/*
 * Lowers a statistic by rate times frame time; at zero it sends a negative health change through
 * the given attempt, spaced by the time of the last one.
 */
#include "game/vitals/StatDepleter.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Emberwild {

void StatDepleter::Update(Value<float>& statValue, Attempt<HealthEventData>& healthChanger, DamageType damageType) {
    const float now = Engine::Time::time();
    statValue.Set(std::clamp(statValue.Get() - m_DepletionRate * Engine::Time::deltaTime(), 0.0f, 100.0f));
    if (statValue.Get() == 0.0f && now - m_LastDamageTime > m_DamagePeriod) {
        m_LastDamageTime = now;
        healthChanger.Try(HealthEventData(-m_Damage, damageType));
    }
}

} // namespace Emberwild
