#pragma once
// The bow: aiming draws the string, an attack while aimed looses an arrow
// and ends the aim, so that every shot needs a new draw.
#include "game/player/fp/FPProjectileWeapon.h"

namespace Emberwild {

class FPBow : public FPProjectileWeapon {
public:
    float m_MinTimeBetweenShots = 1.0f; // seconds
    std::string m_ArrowPrefab;          // template path of the arrow
    SoundPlayer m_ReleaseAudio;
    SoundPlayer m_StretchAudio;

    bool TryAttackOnce(Engine::Camera& camera) override;
    void SpawnArrow(Engine::Camera& camera);

protected:
    bool OnTryStart_Aim() override;
    float NextTimeCanUse() const override { return m_NextTimeCanShoot; }

private:
    float m_NextTimeCanShoot = 0.0f;
};

} // namespace Emberwild
