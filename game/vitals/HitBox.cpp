/*
 * Scales a hit and passes it to HealthRelay::Deliver while the entity lives, then pushes the body
 * part if Health is 0.
 */
#include "game/vitals/HitBox.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/vitals/HealthRelay.h"

namespace Emberwild {

void HitBox::ReceiveDamage(HealthEventData damageData) {
    if (!isActiveAndEnabled() || !ParentEntity) return;
    EntityEventHandler& hub = *ParentEntity;
    if (hub.Health.Get() > 0.0f) {
        damageData.Delta *= m_DamageMultiplier;
        damageData.AffectedCollider = Collider;
        if (!ParentPhotonView)
            Engine::Log::Error("ParentPhotonView is null!");
        else
            HealthRelay::Deliver(hub, ParentPhotonView.Get(), damageData);
    }
    // Health is read again because Deliver may just have changed it: where this client decides,
    // the killing hit itself already pushes the body.
    if (Rigidbody && hub.Health.Get() == 0.0f)
        Rigidbody->AddForceAtPosition(damageData.HitDirection * damageData.HitImpulse, damageData.HitPoint,
                                      Engine::ForceMode::Impulse);
}

} // namespace Emberwild
