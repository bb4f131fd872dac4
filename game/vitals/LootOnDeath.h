#pragma once
// Makes a corpse searchable: the body's loot container stays disabled while
// the entity lives and is enabled by its death.
#include "engine/core/Ref.h"
#include "game/core/EntityBehaviour.h"
#include "game/world/InteractableObject.h"

namespace Emberwild {

class LootOnDeath : public EntityBehaviour {
public:
    Engine::Ref<InteractableObject> m_LootContainer;

    InteractableObject* LootContainer() const { return m_LootContainer.Get(); }
    void On_Death();

protected:
    void Start() override;
};

} // namespace Emberwild
