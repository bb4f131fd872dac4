/*
 * Carries a projectile from launch through ray-detected impact to timed removal. Launch sets the
 * speed, starts the removal clock and enters the projectile in a shared list that caps how many
 * launched ones are kept. Each physics step then turns the shaft and casts a ray until OnImpact,
 * which runs once, picks sticking or glancing by speed and restarts the clock. Sticking goes on to
 * damage or push what was hit and starts the twang.
 */
#include "game/player/fp/ShaftedProjectile.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "base/math/Mathf.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/util/Random.h"
#include "game/core/EntityEventHandler.h"
#include "game/core/GameController.h"
#include "game/player/SurfaceDatabase.h"
#include "game/vitals/HitBox.h"
#include "game/vitals/IDamageable.h"

namespace Emberwild {
namespace {

// Launched projectiles, oldest first; an entry turns null once its object is gone.
std::deque<Engine::Ref<ShaftedProjectile>>& Alive() {
    static std::deque<Engine::Ref<ShaftedProjectile>> alive;
    return alive;
}

} // namespace

void ShaftedProjectile::Awake() {
    if (!m_Rigidbody) m_Rigidbody = GetComponent<Engine::Rigidbody>();
    // Rays find the target in flight; OnImpact enables the collider again, as a trigger.
    if (m_Collider) m_Collider->SetEnabled(false);
}

void ShaftedProjectile::Launch(EntityEventHandler* entity) {
    if (m_Launched) {
        Engine::Log::Warning("Already launched this projectile!");
        return;
    }
    m_EntityThatLaunched = entity;
    if (m_Rigidbody) m_Rigidbody->SetVelocity(transform().forward() * m_LaunchSpeed);
    m_Launched = true;
    m_State = State::Flying;
    m_RemoveAt = Engine::Time::time() + kLooseLifetime;
    KeepWithinLimit();
}

void ShaftedProjectile::KeepWithinLimit() {
    std::deque<Engine::Ref<ShaftedProjectile>>& alive = Alive();
    // Entries of projectiles already destroyed go first, so they don't count towards the limit and
    // push out live ones.
    std::erase_if(alive, [](const Engine::Ref<ShaftedProjectile>& p) { return !p; });
    alive.emplace_back(this);
    while (alive.size() > static_cast<std::size_t>(kMaxAlive)) {
        if (ShaftedProjectile* oldest = alive.front().Get()) Engine::Object::Destroy(&oldest->gameObject());
        alive.pop_front();
    }
}

void ShaftedProjectile::Update() {
    // Without the launch check, a projectile not yet launched would go at once, as m_RemoveAt
    // starts at 0.
    if (m_Launched && Engine::Time::time() >= m_RemoveAt) Engine::Object::Destroy(&gameObject());
}

// The shaft points where it flies, so that the look-ahead follows the arc;
// at speed the ray reaches at least as far as this step carries it.
void ShaftedProjectile::FixedUpdate() {
    if (!m_Launched || m_Done || !m_Rigidbody) return;
    const Engine::Vector3 velocity = m_Rigidbody->velocity();
    // Must precede LookAhead, which casts along forward. Near zero speed there is no direction to
    // take, so the old one stays.
    if (velocity.SqrMagnitude() > 1e-6f) transform().SetRotation(Engine::Quaternion::LookRotation(velocity));
    Engine::RaycastHit hit;
    if (LookAhead(hit)) OnImpact(hit);
}

bool ShaftedProjectile::LookAhead(Engine::RaycastHit& hit) const {
    const float speed = m_Rigidbody->velocity().Magnitude();
    // At 50 m/s and 0.02 s steps a step covers 1 m and the 2 m minimum rules; at 150 m/s the reach
    // grows to 3 m.
    const float reach = std::max(m_MaxDistance, speed * Engine::Time::fixedDeltaTime());
    const std::vector<Engine::RaycastHit> hits = Engine::Physics::RaycastAll(
        transform().position(), transform().forward(), reach, m_Mask, Engine::QueryTriggerInteraction::Ignore);
    for (const Engine::RaycastHit& candidate : hits) {
        if (!candidate.collider || IsLaunchers(*candidate.collider)) continue;
        hit = candidate;
        return true;
    }
    return false;
}

// The shooter's own capsule and hit boxes sit around the spawn point.
bool ShaftedProjectile::IsLaunchers(const Engine::Collider& collider) const {
    const EntityEventHandler* launcher = m_EntityThatLaunched.Get();
    if (!launcher) return false;
    if (const HitBox* box = collider.gameObject().GetComponent<HitBox>(); box && box->ParentEntity.Get() == launcher)
        return true;
    // Walking up the parents catches colliders without a HitBox, such as those on the launcher or
    // its children.
    for (const Engine::Transform* t = &collider.transform(); t; t = t->parent())
        if (t == &launcher->transform()) return true;
    return false;
}

void ShaftedProjectile::OnImpact(const Engine::RaycastHit& hit) {
    const SurfaceDatabase* database = GameController::SurfaceDatabase.get();
    // Read before Stick makes the body kinematic, since the damage and impulse need the flight
    // speed.
    const float speed = m_Rigidbody->velocity().Magnitude();
    // Without a surface database even a fast hit glances off.
    if (database && speed >= m_PenetrationThreeshold) {
        database->GetSurfaceData(hit).PlaySound(ItemSelectionMethod::RandomlyButExcludeLast, m_PenetrationType, 1.0f,
                                                m_AudioSource.Get());
        Stick(hit, speed);
        m_State = State::Stuck;
        m_RemoveAt = Engine::Time::time() + kStuckLifetime;
    } else {
        m_HitAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 1.0f);
        m_State = State::Glanced;
        m_RemoveAt = Engine::Time::time() + kLooseLifetime;
    }
    if (m_Collider) {
        m_Collider->SetIsTrigger(true);
        m_Collider->SetEnabled(true);
    }
    m_Done = true;
}

void ShaftedProjectile::Stick(const Engine::RaycastHit& hit, float speed) {
    m_Rigidbody->SetIsKinematic(true);
    // Keeps the world pose while parenting, so the shaft follows a moving target from where it
    // struck.
    transform().SetParent(&hit.collider->transform(), true);
    transform().SetPosition(hit.point + transform().forward() * m_PenetrationOffset);
    if (m_Pivot) {
        // With the pivot a direct child, this puts it back at the surface, and the model then
        // hangs from it without moving, so the twang swings about the entry point.
        m_Pivot->SetLocalPosition(Engine::Vector3::Back() * m_PenetrationOffset);
        if (m_Model) m_Model->SetParent(m_Pivot.Get(), true);
    }
    Hurt(hit, speed);
    StartRoutine(C_DoTwang());
    if (m_Collider) {
        if (hit.collider->gameObject().GetComponent<HitBox>()) IgnoreNearbyHitBoxes();
        Engine::Physics::IgnoreCollision(m_Collider.Get(), hit.collider);
    }
}

void ShaftedProjectile::Hurt(const Engine::RaycastHit& hit, float speed) {
    const float impulse = speed * m_Rigidbody->mass();
    const Engine::Vector3 forward = transform().forward();
    if (IDamageable* target = hit.collider->gameObject().GetComponent<IDamageable>()) {
        const float launch = m_LaunchSpeed > 0.0f ? m_LaunchSpeed : speed;
        // The curve is read by the share of speed lost: 50 of 50 m/s reads 0 and does the full
        // 100, while 20, the slowest that sticks by default, reads 0.6.
        const float damage = m_DamageCurve.Evaluate(1.0f - speed / launch) * m_MaxDamage;
        target->ReceiveDamage(
            HealthEventData(-damage, m_EntityThatLaunched, hit.point, forward, impulse, DamageType::Generic));
    } else if (Engine::Rigidbody* body = hit.collider->attachedRigidbody()) {
        body->AddForceAtPosition(forward * impulse, transform().position(), Engine::ForceMode::Impulse);
    }
}

// An arrow in a body must not knock against the body's other parts.
void ShaftedProjectile::IgnoreNearbyHitBoxes() {
    for (Engine::Collider* near :
         Engine::Physics::OverlapSphere(transform().position(), 1.5f, m_Mask, Engine::QueryTriggerInteraction::Ignore))
        if (near->gameObject().GetComponent<HitBox>()) Engine::Physics::IgnoreCollision(m_Collider.Get(), near);
}

Engine::Routine ShaftedProjectile::C_DoTwang() {
    m_TwangAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 1.0f);
    const float end = Engine::Time::time() + m_TwangDuration;
    float amplitude = m_TwangRange;
    float velocity = 0.0f;
    // One random tilt per hit stays fixed as the centre of the shaking.
    const Engine::Quaternion base =
        Engine::Quaternion::Euler(Engine::Random::Range(-m_RandomRotation.x, m_RandomRotation.x),
                                  Engine::Random::Range(-m_RandomRotation.y, m_RandomRotation.y), 0.0f);
    // The pivot is checked every frame because it can be destroyed while the routine is suspended.
    while (Engine::Time::time() < end && m_Pivot) {
        m_Pivot->SetLocalRotation(base * Engine::Quaternion::Euler(Engine::Random::Range(-amplitude, amplitude),
                                                                   Engine::Random::Range(-amplitude, amplitude), 0.0f));
        // The smoothing time shrinks with what is left, so the swing dies down towards the end;
        // the floor keeps it above zero.
        const float left = std::max(end - Engine::Time::time(), 1e-3f);
        amplitude = Engine::Mathf::SmoothDamp(amplitude, 0.0f, velocity, left, Engine::Time::deltaTime());
        co_await Engine::NextFrame{};
    }
}

} // namespace Emberwild
