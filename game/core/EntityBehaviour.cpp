/*
 * Finds the entity's hub through the shared lookup, using this component's cache and miss flag.
 */
#include "game/core/EntityBehaviour.h"

#include "game/core/HubLookup.h"

namespace Emberwild {

EntityEventHandler* EntityBehaviour::Entity() const {
    return LookUpHub(*this, m_Entity, m_EntityMissReported, "EntityEventHandler");
}

} // namespace Emberwild
