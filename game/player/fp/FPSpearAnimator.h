#pragma once
// The spear's clips: held "Ready" while aimed, "Throw", and back to "Idle"
// from its start when the aim ends.
#include "game/player/WeaponShake.h"
#include "game/player/fp/FPAnimator.h"

namespace Emberwild {

class FPSpear;

class FPSpearAnimator : public FPAnimator {
public:
    float m_ThrowSpeed = 1.0f;
    WeaponShake m_ThrowShake;

protected:
    bool InitializeKind() override;
    void ApplyKindFloats() override;
    void OnAim(bool on) override;

private:
    void On_Throw();

    Engine::Ref<FPSpear> m_Spear;
};

} // namespace Emberwild
