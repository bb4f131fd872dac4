#include "game/vitals/DamageArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/util/Random.h"
#include "game/core/EntityEventHandler.h"
#include "game/multiplayer/NetworkObject.h"

namespace Emberwild {

void DamageArea::OnTriggerStay(Engine::Collider& other) {
    if (!Active || !isActiveAndEnabled()) return;
    // The hub must sit on the collider's own object: body parts do not count twice.
    EntityEventHandler* hub = other.gameObject().GetComponent<EntityEventHandler>();
    if (!hub) return;
    if (const NetworkObject* identity = hub->GetComponent<NetworkObject>(); identity && !identity->HasAuthority())
        return;
    const float perSecond = Engine::Random::Range(m_DamagePerSecond.x, m_DamagePerSecond.y);
    hub->ChangeHealth.Try(HealthEventData(-perSecond * Engine::Time::fixedDeltaTime(), DamageType::Generic));
}

} // namespace Emberwild
