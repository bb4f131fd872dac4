#pragma once
// The melee clips: "Hit" for a swing that will land, "Miss" for one that
// will not, each at its own speed.
#include "game/player/fp/FPAnimator.h"

namespace Emberwild {

class FPMelee;

class FPMeleeAnimator : public FPAnimator {
public:
    float m_MissSpeed = 2.0f;
    float m_HitSpeed = 1.5f;

protected:
    bool InitializeKind() override;
    void ApplyKindFloats() override;

private:
    void On_MeleeAttack(bool hits);

    Engine::Ref<FPMelee> m_Melee;
};

} // namespace Emberwild
