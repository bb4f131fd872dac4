#pragma once
// Base of the components that work through their entity's hub. The hub is
// found on first use and looked up again whenever the cached one is gone.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/EntityEventHandler.h"

namespace Emberwild {

class EntityBehaviour : public Engine::Component {
public:
    // Null when neither the own object nor an ancestor carries a hub.
    EntityEventHandler* Entity() const;

protected:
    EntityBehaviour() = default;
    EntityBehaviour(const EntityBehaviour& other) : Engine::Component(other) {} // a copy looks its hub up anew

private:
    mutable Engine::Ref<EntityEventHandler> m_Entity;
    mutable bool m_EntityMissReported = false;
};

} // namespace Emberwild
