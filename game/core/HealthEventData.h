#pragma once
// One damage or healing request. The requester creates it; the receiver may
// change Delta in place (armour scaling), and the listeners of the request
// see the changed value.
#include "engine/core/Ref.h"
#include "base/math/Vector3.h"
#include "game/core/DamageType.h"

namespace Engine {
class Collider;
}

namespace Emberwild {

class EntityEventHandler;

class HealthEventData {
public:
    HealthEventData() = default;
    HealthEventData(float delta, Emberwild::DamageType damageType) : Delta(delta), DamageType(damageType) {}
    HealthEventData(float delta, Engine::Ref<EntityEventHandler> damager, Engine::Vector3 hitPoint,
                    Engine::Vector3 hitDirection, float hitImpulse, Emberwild::DamageType damageType)
        : Delta(delta),
          Damager(damager),
          HitPoint(hitPoint),
          HitDirection(hitDirection),
          HitImpulse(hitImpulse),
          DamageType(damageType) {}

    float Delta = 0.0f;                      // health points: negative hurts, positive heals
    Engine::Ref<EntityEventHandler> Damager; // who caused it, or none
    Engine::Vector3 HitPoint;                // world position of the hit; zero when not a hit
    Engine::Vector3 HitDirection;            // zero when not a hit
    float HitImpulse = 0.0f;                 // push given to a ragdoll
    Engine::Ref<Engine::Collider> AffectedCollider;
    Emberwild::DamageType DamageType = Emberwild::DamageType::Generic;
};

} // namespace Emberwild
