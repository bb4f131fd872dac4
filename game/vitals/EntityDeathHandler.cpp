/*
 * Watches the hub's Health and plays the death out when a change leaves it at exactly 0. Each copy
 * reacts to its own Health, so the RPC carries only the animation trigger. Authority over the view
 * decides which copy sends that RPC and which one schedules the removal.
 */
#include "game/vitals/EntityDeathHandler.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/ComponentDelegate.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/RpcArgs.h"
#include "game/vitals/HealthRelay.h"
#include "game/vitals/Ragdoll.h"

namespace Emberwild {

void EntityDeathHandler::Awake() {
    if (m_EnableRagdoll && !m_Ragdoll)
        Engine::Log::Error("The ragdoll option has been enabled but no ragdoll object is assigned!");
    if (EntityEventHandler* hub = Entity())
        hub->Health.AddChangeListener(BindTo<void()>(this, &EntityDeathHandler::OnChanged_Health));
}

// Both entry points try to bind because the view may not exist yet at the first; BindRpc does
// nothing without a view and nothing once bound.
void EntityDeathHandler::Start() { BindRpc(); }
void EntityDeathHandler::OnNetworkInstantiate(const Net::InstantiationInfo&) { BindRpc(); }

NetworkObject* EntityDeathHandler::Identity() const {
    EntityEventHandler* hub = Entity();
    return hub ? hub->GetComponent<NetworkObject>() : nullptr;
}

void EntityDeathHandler::BindRpc() {
    NetworkObject* identity = Identity();
    Net::NetworkView* view = identity ? identity->View() : nullptr;
    if (!view || m_RpcBound) return;
    const Engine::Ref<EntityDeathHandler> self(this);
    view->RegisterRpc("RpcDie", [self](const Net::Values&, const Net::RpcInfo& info) {
        if (!self) return;
        // The authority is looked up on each call, so the check follows the view's current owner
        // and not the one at registration.
        const NetworkObject* id = self->Identity();
        const Net::NetworkView* v = id ? id->View() : nullptr;
        if (!v || info.sender != AuthorityOf(*v))
            return void(RefuseRpc("RpcDie", info, "only the entity's owner announces its death"));
        self->RpcDie();
    });
    m_RpcBound = true;
}

void EntityDeathHandler::OnChanged_Health() {
    EntityEventHandler* hub = Entity();
    if (hub && hub->Health.Get() == 0.0f && !m_Dead) On_Death();
}

void EntityDeathHandler::On_Death() {
    // Set before the steps below, so that a further Health change at 0 cannot start a second
    // death.
    m_Dead = true;
    EntityEventHandler* hub = Entity();
    const HealthRelay* relay = hub ? hub->GetComponent<HealthRelay>() : nullptr;
    // HealthRelay holds ArrivedDead true only while it sets Health, so it has to be read here,
    // inside the change listener, and not from a routine.
    if (!relay || !relay->ArrivedDead()) m_DeathAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 1.0f);
    if (m_EnableRagdoll && m_Ragdoll) m_Ragdoll->Enable();
    NetworkObject* identity = Identity();
    Net::NetworkView* view = identity ? identity->View() : nullptr;
    const bool decides = !view || IsAuthority(*view);
    if (m_EnableDeathAnim && m_Animator) {
        FireDie();
        if (m_SendRpc && view && decides)
            if (Net::NetworkClient* client = NetworkService::Client())
                client->Rpc(view->Id(), "RpcDie", Net::RpcTarget::Others);
    }
    SwitchOff();
    // A networked copy that does not decide starts no timer: its corpse goes when the deciding
    // copy destroys it for all.
    if (!view)
        StartRoutine(DestroyLater(false));
    else if (decides)
        StartRoutine(DestroyLater(true));
    // Sent after SwitchOff, so that what a listener enables, such as the container of LootOnDeath,
    // stays enabled.
    if (hub) hub->Death.Send();
}

void EntityDeathHandler::FireDie() {
    if (m_DieFired || !m_Animator) return;
    m_DieFired = true;
    m_Animator->SetTrigger("Die");
}

void EntityDeathHandler::RpcDie() { FireDie(); }

Engine::Routine EntityDeathHandler::DestroyLater(bool network) {
    co_await Engine::WaitForSeconds{m_DestroyTimer};
    if (network)
        DestroyNowNetwork();
    else
        DestroyNow();
}

void EntityDeathHandler::DestroyNow() {
    EntityEventHandler* hub = Entity();
    Engine::Object::Destroy(hub ? &hub->gameObject() : &gameObject());
}

void EntityDeathHandler::DestroyNowNetwork() {
    NetworkObject* identity = Identity();
    Net::NetworkClient* client = NetworkService::Client();
    if (identity && client) client->Destroy(identity->viewId);
}

} // namespace Emberwild
