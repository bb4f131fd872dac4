#pragma once
// A gun: each shot casts m_RayCount rays with spread from the view's centre,
// hurting or pushing what they hit by the distance fall-off, and is heard by
// the creatures (AudioUtils' LastGunshot).
#include <deque>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/SoundPlayer.h"
#include "game/player/fp/FPWeaponBase.h"
#include "game/player/fp/RayImpact.h"

namespace Engine {
class AudioSource;
class ParticleSystem;
} // namespace Engine

namespace Emberwild {

class PlayerWeapon;

class FPHitscanEventHandler;

enum class FireMode { SemiAuto = 0, Burst = 1, FullAuto = 2 };
// Auto ejects a case after each ray; OnAnimationEvent on the fire clip's "Shell".
enum class ShellSpawnMethod { Auto = 0, OnAnimationEvent = 1 };

class FPHitscan : public FPWeaponBase {
public:
    static constexpr int kMaxDecals = 50;

    FireMode m_FireMode = FireMode::SemiAuto;
    int m_Mask = ~0;
    float m_MaxDistance = 150.0f; // metres
    float m_FireDuration = 0.22f; // seconds between semi-automatic shots
    int m_BurstLength = 3;        // shots
    float m_BurstDuration = 0.3f; // seconds
    float m_BurstPause = 0.35f;   // seconds after a burst
    int m_RoundsPerMinute = 450;  // full-automatic
    int m_RayCount = 1;
    float m_NormalSpread = 0.8f; // degrees
    float m_AimSpread = 0.95f;   // degrees
    RayImpact m_RayImpact;
    Engine::Ref<Engine::AudioSource> m_AudioSource;
    SoundPlayer m_FireAudio;
    Engine::Ref<PlayerWeapon> m_WeaponManager;
    Engine::Ref<Engine::ParticleSystem> m_MuzzleFlash;
    std::string m_Tracer; // template path of the streak each ray leaves; none leaves none
    Engine::Vector3 m_TracerOffset{};
    std::string m_ShellPrefab; // template path of the ejected case; none ejects nothing
    ShellSpawnMethod m_ShellSpawnMethod = ShellSpawnMethod::Auto;
    Engine::Ref<FPHitscanEventHandler> m_AnimEventHandler;
    Engine::Ref<Engine::Transform> m_WeaponRoot; // cases start here (the gun itself when unset)
    Engine::Vector3 m_ShellSpawnOffset{};
    Engine::Vector3 m_ShellSpawnVelocity{3.0f, 2.0f, 0.3f};
    float m_ShellSpin = 0.3f;

    bool NarrowsViewWhenAimed() const override { return true; }
    bool TryAttackOnce(Engine::Camera& camera) override;
    bool TryAttackContinuously(Engine::Camera& camera) override;

    float MinTimeBetweenShots() const { return m_MinTimeBetweenShots; }
    // The bullet holes this gun left that are still there, oldest first (some may be gone).
    const std::deque<Engine::Ref<Engine::GameObject>>& Decals() const { return m_Decals; }
    void Shoot(Engine::Camera& camera);
    void DoHitscan(Engine::Camera& camera);
    void SpawnShell();
    void On_AnimEvent_SpawnObject(const std::string& name);

protected:
    void Start() override;

private:
    Engine::Routine C_DoBurst(Engine::Ref<Engine::Camera> camera);
    void HitTarget(const Engine::RaycastHit& hit, Engine::Vector3 direction);
    void PlayImpact(const Engine::RaycastHit& hit);
    void KeepDecal(Engine::GameObject* decal);

    float m_MinTimeBetweenShots = 0.22f;
    float m_NextTimeCanFire = 0.0f;
    float m_BurstWait = 0.1f;
    bool m_Wired = false;
    std::deque<Engine::Ref<Engine::GameObject>> m_Decals; // oldest first
};

} // namespace Emberwild
