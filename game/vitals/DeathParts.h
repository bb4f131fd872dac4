#pragma once
// What a death switches off, shared by the entity and player death handlers:
// objects deactivated, components and colliders disabled.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Engine {
class Collider;
}

namespace Emberwild {

struct DeathParts {
    std::vector<Engine::Ref<Engine::GameObject>> m_ObjectsToDisable;
    std::vector<Engine::Ref<Engine::Component>> m_BehavioursToDisable;
    std::vector<Engine::Ref<Engine::Collider>> m_CollidersToDisable;

    void SwitchOff() const;
};

} // namespace Emberwild
