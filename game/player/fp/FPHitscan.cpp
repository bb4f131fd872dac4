/*
 * Fires the gun and deals with all that a shot causes. The two attack methods check the fire mode
 * and the time, then call Shoot directly or through the burst routine; Shoot casts its rays with
 * DoHitscan, and each hit goes to HitTarget for damage or a push and to PlayImpact for what is
 * seen and heard. Start works out the intervals from the settings, so a setting changed later has
 * no effect on them until it runs again.
 */
#include "game/player/fp/FPHitscan.h"

#include <algorithm>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/util/Random.h"
#include "engine/view/ParticleSystem.h"
#include "engine/view/Camera.h"
#include "game/core/AudioUtils.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/multiplayer/PlayerWeapon.h"
#include "game/player/fp/FPHitscanEventHandler.h"
#include "game/player/SurfaceDatabase.h"
#include "game/vitals/IDamageable.h"

namespace Emberwild {

// Guards: a burst of no shots waits nothing, and a full-automatic gun with
// no rate fires at the semi-automatic pace.
void FPHitscan::Start() {
    // With the defaults the shots of a burst are 0.3 / 3 = 0.1 s apart, bursts start 0.3 + 0.35 =
    // 0.65 s apart, and 450 rounds per minute give 60 / 450, about 0.133 s.
    m_BurstWait = m_BurstLength > 0 ? m_BurstDuration / static_cast<float>(m_BurstLength) : 0.0f;
    switch (m_FireMode) {
    case FireMode::SemiAuto: m_MinTimeBetweenShots = m_FireDuration; break;
    case FireMode::Burst: m_MinTimeBetweenShots = m_BurstDuration + m_BurstPause; break;
    case FireMode::FullAuto:
        m_MinTimeBetweenShots = m_RoundsPerMinute > 0 ? 60.0f / static_cast<float>(m_RoundsPerMinute) : m_FireDuration;
        break;
    }
    // m_Wired keeps a repeated Start from subscribing twice, which would eject two cases per
    // event.
    if (!m_Wired && m_ShellSpawnMethod == ShellSpawnMethod::OnAnimationEvent && m_AnimEventHandler) {
        m_AnimEventHandler->AnimEvent_SpawnObject.AddListener(
            BindTo<void(std::string)>(this, &FPHitscan::On_AnimEvent_SpawnObject));
        m_Wired = true;
    }
}

void FPHitscan::On_AnimEvent_SpawnObject(const std::string& name) {
    if (name == "Shell") SpawnShell();
}

void FPHitscan::SpawnShell() {
    if (m_ShellPrefab.empty()) return;
    const Engine::Transform& root = m_WeaponRoot ? *m_WeaponRoot : transform();
    // The offset is turned by the weapon root, but the velocity below by this object's own
    // transform; the two may face different ways.
    const Engine::Vector3 at = root.position() + root.TransformVector(m_ShellSpawnOffset);
    Engine::GameObject* shell = Engine::Templates::Instantiate(m_ShellPrefab, at, Engine::Random::rotation());
    Engine::Rigidbody* body = shell ? shell->GetComponent<Engine::Rigidbody>() : nullptr;
    // A case without a rigid body stays where it was spawned, with no spin or speed.
    if (!body) return;
    const auto spin = [this] { return Engine::Random::Range(-m_ShellSpin, m_ShellSpin); };
    body->SetAngularVelocity({spin(), spin(), spin()});
    body->SetVelocity(transform().TransformVector(m_ShellSpawnVelocity));
}

bool FPHitscan::TryAttackOnce(Engine::Camera& camera) {
    const float now = Engine::Time::time();
    if (now < m_NextTimeCanFire || !IsEnabled) return false;
    // Held down, the next shot is due one interval after the last one was:
    // counting from this frame would lose the rest of a frame per shot.
    const bool held = now - m_NextTimeCanFire < m_MinTimeBetweenShots;
    // With an interval of 0.22, a shot due at 10.00 and fired at 10.05 makes the next one due at
    // 10.22. Fired at 11.00, more than an interval late, it counts afresh and the next is due at
    // 11.22, so idle time does not add up to a run of quick shots.
    m_NextTimeCanFire = (held ? m_NextTimeCanFire : now) + m_MinTimeBetweenShots;
    // A burst counts as one attack: the caller gets true at once while the routine fires the
    // remaining shots over the next frames.
    if (m_FireMode == FireMode::Burst)
        StartRoutine(C_DoBurst(&camera));
    else
        Shoot(camera);
    return true;
}

bool FPHitscan::TryAttackContinuously(Engine::Camera& camera) {
    return m_FireMode != FireMode::SemiAuto && TryAttackOnce(camera);
}

// Holds a Ref rather than a plain reference because the camera may be destroyed during a wait; the
// loop condition then ends the burst.
Engine::Routine FPHitscan::C_DoBurst(Engine::Ref<Engine::Camera> camera) {
    for (int i = 0; i < m_BurstLength && camera; ++i) {
        Shoot(*camera);
        co_await Engine::WaitForSeconds{m_BurstWait};
    }
}

void FPHitscan::Shoot(Engine::Camera& camera) {
    m_FireAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 1.0f);
    if (m_MuzzleFlash) m_MuzzleFlash->Play(true);
    // The rays are the only part that repeats: a gun with m_RayCount of 8 casts eight, yet sends
    // one attack message, calls Wear once and reports one gunshot.
    for (int i = 0; i < m_RayCount; ++i) DoHitscan(camera);
    m_Attack.Send();
    Wear();
    if (GameController::Audio)
        GameController::Audio->LastGunshot.Set(
            std::make_shared<const Gunshot>(transform().position(), Engine::Ref<EntityEventHandler>(Player())));
}

void FPHitscan::DoHitscan(Engine::Camera& camera) {
    PlayerEventHandler* hub = Player();
    const float spread = hub && hub->Aim.Active() ? m_AimSpread : m_NormalSpread;
    const Engine::Ray ray = camera.ViewportPointToRay({0.5f, 0.5f});
    // The random angles are a vector in the camera's space, turned into world space so that the
    // scatter follows the view wherever it points. At a spread of 0.8 each of the two lies between
    // -0.8 and 0.8 degrees.
    const Engine::Vector3 angles = camera.transform().TransformDirection(
        {Engine::Random::Range(-spread, spread), Engine::Random::Range(-spread, spread), 0.0f});
    const Engine::Vector3 direction = (Engine::Quaternion::Euler(angles) * ray.direction).Normalized();
    Engine::RaycastHit hit;
    const bool hitSomething = Engine::Physics::Raycast(ray.origin, direction, hit, m_MaxDistance, m_Mask,
                                                       Engine::QueryTriggerInteraction::Ignore);
    if (hitSomething) {
        HitTarget(hit, direction);
        PlayImpact(hit);
    }
    // Runs on a miss too, so a shot into the sky still leaves its streak.
    if (!m_Tracer.empty())
        Engine::Templates::Instantiate(m_Tracer, transform().position() + transform().TransformVector(m_TracerOffset),
                                       Engine::Quaternion::LookRotation(direction));
    if (m_ShellSpawnMethod == ShellSpawnMethod::Auto) SpawnShell();
}

void FPHitscan::HitTarget(const Engine::RaycastHit& hit, Engine::Vector3 direction) {
    const float impulse = m_RayImpact.GetImpulseAtDistance(hit.distance, m_MaxDistance);
    const float damage = m_RayImpact.GetDamageAtDistance(hit.distance, m_MaxDistance);
    // A damageable target gets the impulse inside the event and is not pushed here; a rigid body
    // is pushed only when the collider's own object has no IDamageable. Damage is sent as a
    // negative change of health, so 15 becomes -15.
    if (IDamageable* target = hit.collider->gameObject().GetComponent<IDamageable>()) {
        target->ReceiveDamage(HealthEventData(-damage, Engine::Ref<EntityEventHandler>(Player()), hit.point, direction,
                                              impulse, DamageType::Generic));
    } else if (Engine::Rigidbody* body = hit.collider->attachedRigidbody()) {
        body->AddForceAtPosition(direction * impulse, hit.point, Engine::ForceMode::Impulse);
    }
}

// A held trigger on a full-automatic gun must not fill the world with holes.
void FPHitscan::KeepDecal(Engine::GameObject* decal) {
    if (!decal) return;
    // Holes that are already gone are dropped first, so they do not count towards the limit. With
    // 50 still there, the next one pushes out the oldest.
    std::erase_if(m_Decals, [](const Engine::Ref<Engine::GameObject>& d) { return !d; });
    m_Decals.emplace_back(decal);
    while (m_Decals.size() > static_cast<std::size_t>(kMaxDecals)) {
        if (m_Decals.front()) Engine::Object::Destroy(m_Decals.front().Get());
        m_Decals.pop_front();
    }
}

// The decal is this screen's alone; the others see the impact and hear it.
void FPHitscan::PlayImpact(const Engine::RaycastHit& hit) {
    const SurfaceDatabase* database = GameController::SurfaceDatabase.get();
    if (!database) return;
    const SurfaceData& surface = database->GetSurfaceData(hit);
    // The index stands for the surface in the message to the other players. Without a database
    // there is neither a local effect nor a message.
    const int index = database->GetSurfaceIndex(hit);
    const Engine::Quaternion rotation = Engine::Quaternion::LookRotation(hit.normal);
    KeepDecal(surface.CreateBulletDecal(hit.point, rotation, &hit.collider->transform()));
    surface.CreateBulletImpactFX(hit.point, rotation);
    surface.PlaySound(ItemSelectionMethod::Randomly, SoundType::BulletImpact, 1.0f, hit.point);
    if (m_WeaponManager) m_WeaponManager->SendEffect(PlayerWeapon::Effect::Bullet, hit.point, rotation, index);
}

} // namespace Emberwild
