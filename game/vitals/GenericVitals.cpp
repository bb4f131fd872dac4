/*
 * Stands between ChangeHealth requests and the hub's Health: the tryer checks a request, scales
 * and clamps it, then sets the result. Regeneration is requested each frame on the owning copy and
 * obeys the same rules as a hit.
 */
#include "game/vitals/GenericVitals.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "game/core/ComponentDelegate.h"
#include "game/vitals/StatFilter.h"

namespace Emberwild {

void GenericVitals::Awake() {
    if (EntityEventHandler* hub = Entity())
        hub->Health.SetFilter(BindTo<float(float, float)>(
            this, 0, [](float last, float next) { return FilterStatValue("health", last, next); }));
}

void GenericVitals::Start() {
    EntityEventHandler* hub = Entity();
    if (!hub) return;
    hub->Health.SetAndDontUpdate(m_MaxHealth);
    // EntityVitals has already done this in Awake; here it also covers vitals that have not, such
    // as PieceVitals.
    RegisterTryer(*hub);
}

void GenericVitals::Update() {
    if (!IsOwnedLocally()) return;
    if (EntityEventHandler* hub = Entity()) RegenerateHealth(*hub);
}

void GenericVitals::RegisterTryer(EntityEventHandler& hub) {
    hub.ChangeHealth.SetTryer(BindTo<bool(HealthEventData&)>(this, &GenericVitals::Try_ChangeHealth));
}

void GenericVitals::RegenerateHealth(EntityEventHandler& hub) {
    const float health = hub.Health.Get();
    if (m_HealthRegeneration.CanRegenerate() && health > 0.0f && health < HealthCeiling)
        hub.ChangeHealth.Try(HealthEventData(m_HealthRegeneration.RegenDelta(), DamageType::Generic));
}

bool GenericVitals::Try_ChangeHealth(HealthEventData& data) {
    EntityEventHandler* hub = Entity();
    if (!hub) return false;
    // A NaN would pass through std::clamp unchanged and equal nothing, so the tests for 0 that
    // start a death would fail.
    if (!std::isfinite(data.Delta)) {
        Engine::Log::Warning("[GenericVitals] - Refused a health change that is not a finite number on '" +
                             gameObject().name() + "'.");
        return false;
    }
    const float health = hub->Health.Get();
    if (health == 0.0f) return false;
    if (data.Delta > 0.0f && health == HealthCeiling) return false;
    float delta = data.Delta;
    if (delta < 0.0f) delta *= 1.0f - m_Resistance;
    // The clamp makes a lethal hit land on exactly 0: 10 health and a delta of -45 give 0, not
    // -35. The death handlers compare with 0 for equality.
    hub->Health.Set(std::clamp(health + delta, 0.0f, HealthCeiling));
    if (delta < 0.0f) m_HealthRegeneration.Pause();
    return true;
}

} // namespace Emberwild
