/*
 * Moves an entity's health between its copies in two directions. A hit travels to the authority
 * and goes through ChangeHealth there; the resulting Health travels to the other copies, which set
 * it directly. Neither message can be received until Bind has found a view. On the sending side,
 * OnChanged_Health, Update and Send share m_Pending and m_LastSendTime to limit how often health
 * goes out.
 */
#include "game/vitals/HealthRelay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/ComponentDelegate.h"
#include "game/multiplayer/NetworkService.h"
#include "game/multiplayer/RpcArgs.h"
#include "game/vitals/GenericVitals.h"
#include "game/vitals/PlayerVitals.h"

namespace Emberwild {
namespace {

constexpr const char* kGiveDamage = "GiveDamageRPC";
constexpr const char* kChangeHealth = "ChangeHealthRPC";

} // namespace

void HealthRelay::Deliver(EntityEventHandler& hub, NetworkObject* identity, HealthEventData& damageData) {
    Net::NetworkView* view = identity ? identity->View() : nullptr;
    if (!view || IsAuthority(*view)) {
        hub.ChangeHealth.Try(damageData);
        return;
    }
    Net::NetworkClient* client = NetworkService::Client();
    // Applies the limit that OnGiveDamage applies again on arrival: -2500 leaves as -1000. The
    // delta is all that travels; the hit's point, direction and impulse stay on this client.
    const float delta = std::max(damageData.Delta, -kMaxDamage);
    if (client) client->RpcToPlayer(view->Id(), kGiveDamage, AuthorityOf(*view), {Net::Value(delta)});
}

NetworkObject* HealthRelay::Identity() const {
    EntityEventHandler* hub = Entity();
    return hub ? hub->GetComponent<NetworkObject>() : nullptr;
}

GenericVitals* HealthRelay::Vitals() const {
    EntityEventHandler* hub = Entity();
    return hub ? hub->GetComponent<GenericVitals>() : nullptr;
}

void HealthRelay::Awake() { m_CreatedAt = Engine::Time::time(); }

void HealthRelay::Start() {
    if (EntityEventHandler* hub = Entity())
        hub->Health.AddChangeListener(BindTo<void()>(this, &HealthRelay::OnChanged_Health));
    Bind();
}

void HealthRelay::OnNetworkInstantiate(const Net::InstantiationInfo&) { Bind(); }

void HealthRelay::Bind() {
    NetworkObject* identity = Identity();
    Net::NetworkView* view = identity ? identity->View() : nullptr;
    // m_Bound is set only once a view was found, so a Start that comes too early leaves the work
    // to OnNetworkInstantiate.
    if (!view || m_Bound) return;
    const Engine::Ref<HealthRelay> self(this);
    view->RegisterRpc(kGiveDamage, [self](const Net::Values& args, const Net::RpcInfo& info) {
        if (self) self->OnGiveDamage(args, info);
    });
    view->RegisterRpc(kChangeHealth, [self](const Net::Values& args, const Net::RpcInfo& info) {
        if (self) self->OnChangeHealth(args, info);
    });
    // Tells the vitals whether to act for themselves: regeneration and fall damage run only where
    // this is true. An entity without a view never gets here and keeps the default, true.
    if (GenericVitals* vitals = Vitals()) vitals->SetOwnedLocally(IsAuthority(*view));
    if (Net::NetworkClient* client = NetworkService::Client(); client && !m_Listening) {
        client->AddListener(this);
        m_Listening = true;
    }
    m_Bound = true;
}

void HealthRelay::OnDestroy() {
    // The client was given a pointer to this component, so the registration has to end before the
    // component does.
    if (Net::NetworkClient* client = NetworkService::Client(); client && m_Listening) client->RemoveListener(this);
    m_Listening = false;
}

void HealthRelay::OnGiveDamage(const Net::Values& args, const Net::RpcInfo& info) {
    NetworkObject* identity = Identity();
    Net::NetworkView* view = identity ? identity->View() : nullptr;
    if (!view || !IsAuthority(*view)) return void(RefuseRpc(kGiveDamage, info, "this client does not own the entity"));
    const auto read = ReadRpcArgs<float>(args);
    if (!read) return void(RefuseRpc(kGiveDamage, info, "expected one float"));
    const float delta = std::get<0>(*read);
    // The finite test is needed besides the sign test: NaN and negative infinity both fail "delta
    // >= 0" and would slip through.
    if (!std::isfinite(delta) || delta >= 0.0f)
        return void(RefuseRpc(kGiveDamage, info, "the delta must be a finite negative number"));
    GiveDamageRPC(std::max(delta, -kMaxDamage));
}

void HealthRelay::OnChangeHealth(const Net::Values& args, const Net::RpcInfo& info) {
    NetworkObject* identity = Identity();
    Net::NetworkView* view = identity ? identity->View() : nullptr;
    if (!view || info.sender != AuthorityOf(*view))
        return void(RefuseRpc(kChangeHealth, info, "only the entity's owner sets its health"));
    const auto read = ReadRpcArgs<float>(args);
    if (!read || !std::isfinite(std::get<0>(*read)))
        return void(RefuseRpc(kChangeHealth, info, "expected one finite float"));
    ChangeHealthRPC(std::get<0>(*read));
}

void HealthRelay::GiveDamageRPC(float delta) {
    // Resistance is applied here, by the owner's tryer, and not by the sender, so a relayed hit is
    // reduced once. An accepted change then reaches the other copies through OnChanged_Health.
    if (EntityEventHandler* hub = Entity()) hub->ChangeHealth.Try(HealthEventData(delta, DamageType::Generic));
}

void HealthRelay::ChangeHealthRPC(float health) {
    EntityEventHandler* hub = Entity();
    if (!hub) return;
    // A copy told 0 in its first moments was made for a late joiner from the
    // room's cache; one that lived longer saw the kill happen.
    if (!m_HeardOwner) m_ArrivedDead = health == 0.0f && Engine::Time::time() - m_CreatedAt <= kLateJoinWindow;
    // Only the first message can mark a copy as arrived dead: one that hears 80 and then 0 within
    // the window still plays its death sound.
    m_HeardOwner = true;
    // Setting Health runs the death handler's listener, which asks ArrivedDead. The flag must
    // therefore be decided before this line, and it is cleared after it so that a later death is
    // heard.
    hub->Health.Set(health);
    m_ArrivedDead = false;
}

void HealthRelay::OnChanged_Health() {
    NetworkObject* identity = Identity();
    Net::NetworkView* view = identity ? identity->View() : nullptr;
    EntityEventHandler* hub = Entity();
    if (!view || !hub || !IsAuthority(*view)) return;
    m_Pending = true;
    // Reaching 0 skips the wait, so a death is not held back. Otherwise, with an interval of 0.1,
    // changes at 5.00, 5.03 and 5.06 send at 5.00 and again in the first Update from 5.10 on.
    if (hub->Health.Get() == 0.0f || Engine::Time::time() - m_LastSendTime >= m_SendInterval) Send();
}

void HealthRelay::Update() {
    if (m_Pending && Engine::Time::time() - m_LastSendTime >= m_SendInterval) Send();
}

void HealthRelay::Send() {
    m_Pending = false;
    NetworkObject* identity = Identity();
    Net::NetworkView* view = identity ? identity->View() : nullptr;
    Net::NetworkClient* client = NetworkService::Client();
    EntityEventHandler* hub = Entity();
    if (!view || !client || !hub) return;
    m_LastSendTime = Engine::Time::time();
    // Health is read at the moment of sending, so several changes within one interval go out as
    // one message with the latest value.
    client->Rpc(view->Id(), kChangeHealth, Net::RpcTarget::Others, {Net::Value(hub->Health.Get())});
}

// A late joiner's copy starts as a fresh one: the owner tells it where the
// entity stands, unless that is where a fresh copy starts anyway.
void HealthRelay::OnPlayerEnteredRoom(const Net::Player& player) {
    NetworkObject* identity = Identity();
    Net::NetworkView* view = identity ? identity->View() : nullptr;
    EntityEventHandler* hub = Entity();
    Net::NetworkClient* client = NetworkService::Client();
    if (!view || !hub || !client || !IsAuthority(*view)) return;
    const GenericVitals* vitals = Vitals();
    const bool isPlayer = dynamic_cast<const PlayerVitals*>(vitals) != nullptr;
    // An animal with m_MaxHealth 60 that stands at 60 needs no message, while at 45 the newcomer
    // is sent 45. Players are measured against 100 instead.
    const float fresh = isPlayer || !vitals ? GenericVitals::HealthCeiling : vitals->m_MaxHealth;
    if (hub->Health.Get() == fresh) return;
    // Goes to the newcomer alone and leaves m_Pending and m_LastSendTime untouched, so it does not
    // delay the regular messages.
    client->RpcToPlayer(view->Id(), kChangeHealth, player.actor, {Net::Value(hub->Health.Get())});
}

} // namespace Emberwild
