#pragma once
// The throwing spear: an attack while aimed throws after a short wind-up,
// and the aim stays up for the next throw.
#include "engine/core/Routine.h"
#include "game/player/fp/FPProjectileWeapon.h"

namespace Emberwild {

class FPSpear : public FPProjectileWeapon {
public:
    float m_MinTimeBetweenThrows = 1.5f; // seconds
    std::string m_SpearPrefab;           // template path of the thrown spear
    float m_SpawnDelay = 0.3f;           // seconds from the throw to the spear leaving the hand
    SoundPlayer m_ThrowAudio;

    bool CanThrow() const;
    bool TryAttackOnce(Engine::Camera& camera) override;
    Engine::Routine C_ThrowWithDelay(Engine::Ref<Engine::Camera> camera, float delay);

protected:
    float NextTimeCanUse() const override { return m_NextTimeCanThrow; }

private:
    float m_NextTimeCanThrow = 0.0f;
};

} // namespace Emberwild
