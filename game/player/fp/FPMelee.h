#pragma once
// A melee weapon (machete, hammer; tools derive from it). A swing counts as a
// hit when what the player looks at is within reach; the hit itself lands at
// the hit clip's "On_Hit" event (FPMeleeAnimator plays it, m_EventHandler
// relays it) and uses what the player looks at then, re-checked for reach.
#include "engine/core/Ref.h"
#include "game/core/SoundPlayer.h"
#include "game/player/SoundType.h"
#include "game/player/fp/FPWeaponBase.h"

namespace Engine {
class AudioSource;
}

namespace Emberwild {

class FPMeleeEventHandler;
class PlayerWeapon;
class RaycastData;

class FPMelee : public FPWeaponBase {
public:
    Engine::Ref<FPMeleeEventHandler> m_EventHandler;
    float m_MaxReach = 0.5f;            // metres
    float m_TimeBetweenAttacks = 0.85f; // seconds
    float m_DamagePerHit = 15.0f;
    float m_ImpactForce = 15.0f;
    Engine::Ref<Engine::AudioSource> m_AudioSource;
    SoundPlayer m_AttackAudio;
    SoundType m_SoundType = SoundType::Hit;
    Engine::Ref<PlayerWeapon> m_WeaponManager;

    Message<bool> m_MeleeAttack; // each swing: true if it will hit
    Message<> m_Miss;
    Message<> m_Hit;

    Message<bool>& MeleeAttack() { return m_MeleeAttack; }
    Message<>& Miss() { return m_Miss; }
    Message<>& Hit() { return m_Hit; }
    float MaxReach() const { return m_MaxReach; }
    float DamagePerHit() const { return m_DamagePerHit; }

    bool TryAttackOnce(Engine::Camera& camera) override;
    bool TryAttackContinuously(Engine::Camera& camera) override { return TryAttackOnce(camera); }

    virtual void On_Hit();
    void On_Woosh();

protected:
    void Start() override;
    // The hub's look hit when it is within reach; null otherwise.
    const RaycastData* HitInReach() const;

private:
    void PlayHitEffects(const RaycastData& data);

    Engine::Ref<Engine::Camera> m_Camera; // the world camera of the last swing
    float m_NextUseTime = 0.0f;
    bool m_Wired = false;
};

} // namespace Emberwild
