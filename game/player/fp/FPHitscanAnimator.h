#pragma once
// The gun's clips: "Hold Pose" while aimed, and "Fire" picking one of
// m_FireTypesCount variants through "Fire Type".
#include "game/player/WeaponShake.h"
#include "game/player/fp/FPAnimator.h"

namespace Emberwild {

class FPHitscan;

class FPHitscanAnimator : public FPAnimator {
public:
    float m_FireSpeed = 1.0f;
    int m_FireTypesCount = 1;
    WeaponShake m_FireShake;

protected:
    bool InitializeKind() override;
    void ApplyKindFloats() override;
    void OnAim(bool on) override;

private:
    void On_Fire();

    Engine::Ref<FPHitscan> m_Hitscan;
};

} // namespace Emberwild
