#pragma once
#include "game/vitals/GenericVitals.h"

namespace Emberwild {

// Health of a damageable building piece; the network messages come with damage delivery.
// A base holds thousands of pieces and nearly all of them are whole, so a
// piece runs its per-frame regeneration only while it is damaged: it turns
// itself off once whole (or destroyed) and back on when its health changes.
class PieceVitals : public GenericVitals {
protected:
    void Start() override;
    void Update() override;

private:
    void On_HealthChanged();
    bool NeedsRegeneration() const;
};

} // namespace Emberwild
