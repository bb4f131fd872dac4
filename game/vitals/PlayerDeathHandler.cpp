/*
 * Follows the hub's Health with a dead flag: the first change that leaves it at 0 runs On_Death
 * and then lays the view down. On_Death may also start a timed routine that hands over to the
 * respawner. The parts it switches off are not restored here.
 */
#include "game/vitals/PlayerDeathHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/util/Random.h"
#include "game/core/ComponentDelegate.h"
#include "game/vitals/IPlayerRespawner.h"
#include "game/vitals/Ragdoll.h"

namespace Emberwild {

void PlayerDeathHandler::Awake() {
    if (EnableRagdoll && !m_Ragdoll)
        Engine::Log::Error("The ragdoll option has been enabled but no ragdoll object is assigned!");
    if (PlayerEventHandler* hub = Player())
        hub->Health.AddChangeListener(BindTo<void()>(this, &PlayerDeathHandler::OnChanged_Health));
}

void PlayerDeathHandler::OnChanged_Health() {
    PlayerEventHandler* hub = Player();
    if (!hub) return;
    if (hub->Health.Get() > 0.0f) {
        // Health above 0 rearms the handler, so a respawned player can die again.
        m_Dead = false;
        return;
    }
    if (m_Dead) return;
    On_Death();
    // Runs after On_Death has switched the acting parts off, as a look component still at work
    // could turn the view away again.
    LayViewOnGround();
}

void PlayerDeathHandler::On_Death() {
    m_Dead = true;
    m_DeathAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 1.0f);
    if (EnableRagdoll && m_Ragdoll) m_Ragdoll->Enable();
    SwitchOff();
    if (AutoRespawn) StartRoutine(RespawnAfterDelay());
    if (PlayerEventHandler* hub = Player()) hub->Death.Send();
}

// The ray skips triggers and the player's own colliders (capsule, body parts).
void PlayerDeathHandler::LayViewOnGround() {
    PlayerEventHandler* hub = Player();
    if (!hub || !m_Camera) return;
    const Engine::Transform& root = hub->transform();
    // Starting 1 above the root keeps the ground below the origin even when the root is level with
    // it; the ray of 1.5 then reaches 0.5 below the root.
    const Engine::Vector3 origin = root.position() + Engine::Vector3::Up();
    for (const Engine::RaycastHit& hit :
         Engine::Physics::RaycastAll(origin, Engine::Vector3::Down(), 1.5f, Engine::Physics::AllLayers,
                                     Engine::QueryTriggerInteraction::Ignore)) {
        if (!hit.collider || hit.collider->transform().IsChildOf(root)) continue;
        const float yaw = Engine::Random::Range(-180.0f, 180.0f);
        m_Camera->transform().SetPositionAndRotation(hit.point + Engine::Vector3::Up() * kViewAboveGround,
                                                     Engine::Quaternion::Euler({kViewPitch, yaw, 0.0f}));
        // The first accepted hit places the view; with none, as in a death high in the air, the
        // view stays where it was.
        return;
    }
}

Engine::Routine PlayerDeathHandler::RespawnAfterDelay() {
    co_await Engine::WaitForSeconds{m_RespawnDuration};
    if (PlayerEventHandler* hub = Player()) hub->Respawn.Send();
    // The cast gives null when no manager is set or it is no IPlayerRespawner; then only the
    // Respawn event above goes out.
    if (auto* respawner = dynamic_cast<IPlayerRespawner*>(m_PlayerManager.Get())) respawner->RespawnPlayer();
}

} // namespace Emberwild
