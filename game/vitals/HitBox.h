#pragma once
// One hit collider of a character or animal: scales a hit for its body part,
// hands it to the entity's owner through the health relay, and pushes its
// ragdoll part once the entity is dead (also on later hits, so hits move a
// corpse).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/EntityEventHandler.h"
#include "game/vitals/IDamageable.h"

namespace Engine {
class Collider;
class Rigidbody;
} // namespace Engine

namespace Emberwild {

class NetworkObject;

class HitBox : public Engine::Component, public IDamageable {
public:
    Engine::Ref<Engine::Collider> Collider;
    Engine::Ref<Engine::Rigidbody> Rigidbody; // the ragdoll part, or none
    Engine::Ref<NetworkObject> ParentPhotonView;
    Engine::Ref<EntityEventHandler> ParentEntity;
    float m_DamageMultiplier = 1.0f;

    void ReceiveDamage(HealthEventData damageData) override;
};

} // namespace Emberwild
