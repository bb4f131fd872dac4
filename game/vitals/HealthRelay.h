#pragma once
// Keeps every copy of an entity's health in step with the one client that
// decides it (the view's owner; the master for a scene view):
// - Deliver hands a hit to that client: applied here when this client
//   decides (or the entity has no view: a local copy), else sent to it as
//   "GiveDamageRPC" with the scaled delta.
// - The deciding client sends "ChangeHealthRPC" with the new health to all
//   others on every change of its health, whatever caused it (hits, falls,
//   hunger, areas, respawns): at most once per m_SendInterval and at once at
//   0, and nothing while it does not change. A flood of hits thus costs the
//   owner at most one answer per interval.
// - Received calls are checked first: "ChangeHealthRPC" only from the
//   deciding client, "GiveDamageRPC" only on the deciding client, finite and
//   negative (peers never heal), at most 1000 points.
// Sits on the entity's root next to its vitals and network identity.
#include "engine/core/Ref.h"
#include "game/core/EntityBehaviour.h"
#include "game/multiplayer/NetworkObject.h"
#include "net/client/ClientListener.h"

namespace Emberwild {

class GenericVitals;

class HealthRelay : public EntityBehaviour, public INetworkInstantiated, public Net::ClientListener {
public:
    static constexpr float kMaxDamage = 1000.0f; // health points of one relayed hit
    float m_SendInterval = 0.1f;                 // seconds between two health messages

    // HitBox steps after the scaling: `identity` may hold no view (a local copy).
    static void Deliver(EntityEventHandler& hub, NetworkObject* identity, HealthEventData& damageData);

    // The receivers; the view handlers check the sender and arguments first.
    void GiveDamageRPC(float delta);
    void ChangeHealthRPC(float health);

    // Whether the first health this copy heard from its owner was already 0
    // (it joined after the death): its death handler then stays silent.
    bool ArrivedDead() const { return m_ArrivedDead; }
    bool SendPending() const { return m_Pending; }

    void OnNetworkInstantiate(const Net::InstantiationInfo& info) override;
    void OnPlayerEnteredRoom(const Net::Player& player) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    NetworkObject* Identity() const;
    GenericVitals* Vitals() const;
    void Bind();
    void OnChanged_Health();
    void Send();
    void OnGiveDamage(const Net::Values& args, const Net::RpcInfo& info);
    void OnChangeHealth(const Net::Values& args, const Net::RpcInfo& info);

    bool m_Bound = false;
    bool m_Listening = false;
    bool m_Pending = false;
    bool m_HeardOwner = false;
    bool m_ArrivedDead = false;
    float m_LastSendTime = -1.0e9f;
    float m_CreatedAt = 0.0f;
    static constexpr float kLateJoinWindow = 1.0f; // seconds
};

} // namespace Emberwild
