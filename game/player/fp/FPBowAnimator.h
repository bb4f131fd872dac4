#pragma once
// The bow's clips: the string drawn while aimed ("Aim"), and "Release".
#include "game/player/WeaponShake.h"
#include "game/player/fp/FPAnimator.h"

namespace Emberwild {

class FPBow;

class FPBowAnimator : public FPAnimator {
public:
    float m_ReleaseSpeed = 1.0f;
    WeaponShake m_ReleaseShake;

protected:
    bool InitializeKind() override;
    void ApplyKindFloats() override;
    void OnAim(bool on) override;

private:
    void On_Release();

    Engine::Ref<FPBow> m_Bow;
};

} // namespace Emberwild
