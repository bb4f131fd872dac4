#include "game/vitals/PieceVitals.h"

#include "game/core/ComponentDelegate.h"

namespace Emberwild {

void PieceVitals::Start() {
    GenericVitals::Start();
    if (EntityEventHandler* hub = Entity())
        hub->Health.AddChangeListener(BindTo<void()>(this, &PieceVitals::On_HealthChanged));
}

void PieceVitals::Update() {
    GenericVitals::Update();
    if (!NeedsRegeneration()) SetEnabled(false);
}

// Any change wakes the piece: damage, a loaded save or the owner's health
// arriving over the network.
void PieceVitals::On_HealthChanged() {
    if (!enabled() && NeedsRegeneration()) SetEnabled(true);
}

bool PieceVitals::NeedsRegeneration() const {
    const EntityEventHandler* hub = Entity();
    if (!hub) return false;
    const float health = hub->Health.Get();
    return health > 0.0f && health < HealthCeiling;
}

} // namespace Emberwild
