/*
 * Goes through the three lists in turn, deactivating objects and disabling components and
 * colliders; empty references are skipped, and nothing here switches the parts back on.
 */
#include "game/vitals/DeathParts.h"

#include "engine/physics/Collider.h"

namespace Emberwild {

void DeathParts::SwitchOff() const {
    for (const Engine::Ref<Engine::GameObject>& object : m_ObjectsToDisable)
        if (object) object->SetActive(false);
    for (const Engine::Ref<Engine::Component>& behaviour : m_BehavioursToDisable)
        if (behaviour) behaviour->SetEnabled(false);
    for (const Engine::Ref<Engine::Collider>& collider : m_CollidersToDisable)
        if (collider) collider->SetEnabled(false);
}

} // namespace Emberwild
