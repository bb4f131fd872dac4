/*
 * Splits a swing in two: the attack call checks the cooldown and announces the swing, while sound,
 * effects and damage wait for the event handler's messages. HitInReach is asked at both stages, so
 * a swing announced as a hit can still land on nothing.
 */
#include "game/player/fp/FPMelee.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/view/Camera.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/multiplayer/PlayerWeapon.h"
#include "game/player/SurfaceDatabase.h"
#include "game/player/fp/FPMeleeEventHandler.h"
#include "game/vitals/IDamageable.h"
#include "game/world/RaycastData.h"

namespace Emberwild {

// Adds the listeners once; a second pair would deal each blow's damage twice. Without a handler
// m_Wired stays false, so a later call can still wire up.
void FPMelee::Start() {
    if (m_Wired || !m_EventHandler) return;
    m_EventHandler->Hit.AddListener(BindTo<void()>(this, &FPMelee::On_Hit));
    m_EventHandler->Woosh.AddListener(BindTo<void()>(this, &FPMelee::On_Woosh));
    m_Wired = true;
}

// The pointer is borrowed from shared data, so use it at once and don't store it. A target at
// exactly m_MaxReach is out of reach.
const RaycastData* FPMelee::HitInReach() const {
    PlayerEventHandler* hub = Player();
    const std::shared_ptr<RaycastData> data = hub ? hub->RaycastData.Get() : nullptr;
    if (!data || !data->HitObject() || data->HitInfo().distance >= m_MaxReach) return nullptr;
    return data.get();
}

// A miss costs the same cooldown as a hit: with the default 0.85 s, a swing at 10.0 refuses
// further ones until 10.85.
bool FPMelee::TryAttackOnce(Engine::Camera& camera) {
    m_Camera = &camera;
    const float now = Engine::Time::time();
    if (now < m_NextUseTime) return false;
    const bool hits = HitInReach() != nullptr;
    m_MeleeAttack.Send(hits);
    m_Attack.Send();
    m_NextUseTime = now + m_TimeBetweenAttacks;
    return true;
}

void FPMelee::On_Woosh() {
    m_AttackAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 0.6f);
    m_Miss.Send();
}

// The sound plays for whatever m_SoundType is set, but only Chop and Hit create particles and pass
// them on to m_WeaponManager.
void FPMelee::PlayHitEffects(const RaycastData& data) {
    const SurfaceDatabase* database = GameController::SurfaceDatabase.get();
    if (!database) return;
    const Engine::RaycastHit& hit = data.HitInfo();
    const SurfaceData& surface = database->GetSurfaceData(hit);
    surface.PlaySound(ItemSelectionMethod::Randomly, m_SoundType, 1.0f, hit.point);
    const int index = database->GetSurfaceIndex(hit);
    const Engine::Quaternion rotation = Engine::Quaternion::LookRotation(hit.normal);
    if (m_SoundType == SoundType::Chop) {
        surface.CreateChopFX(hit.point, rotation);
        if (m_WeaponManager) m_WeaponManager->SendEffect(PlayerWeapon::Effect::Chop, hit.point, rotation, index);
    } else if (m_SoundType == SoundType::Hit) {
        surface.CreateHitFX(hit.point, rotation);
        if (m_WeaponManager) m_WeaponManager->SendEffect(PlayerWeapon::Effect::Hit, hit.point, rotation, index);
    }
}

// The look hit may have moved on since the swing began: only a hit still in
// reach lands, and it lands where the ray met the target.
void FPMelee::On_Hit() {
    const RaycastData* data = HitInReach();
    if (!data) return;
    PlayHitEffects(*data);
    if (IDamageable* target = data->HitObject()->GetComponent<IDamageable>()) {
        const Engine::Vector3 direction = m_Camera ? m_Camera->transform().forward() : transform().forward();
        target->ReceiveDamage(HealthEventData(-m_DamagePerHit, Engine::Ref<EntityEventHandler>(Player()),
                                              data->HitInfo().point, direction, m_ImpactForce, DamageType::Generic));
    }
    // Reached for whatever was in reach, damageable or not; a swing at nothing costs no wear.
    Wear();
    m_Hit.Send();
}

} // namespace Emberwild
