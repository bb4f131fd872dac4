#include "game/world/RaycastData.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/world/InteractableObject.h"

namespace Emberwild {

RaycastData::RaycastData(const Engine::RaycastHit& hit) : m_Hit(hit) {
    // The collider's own object, not its body's root: a child collider names what was hit.
    Engine::GameObject* object = hit.collider ? &hit.collider->gameObject() : nullptr;
    m_HitObject = object;
    if (!object) return;
    InteractableObject* interactable = object->GetComponent<InteractableObject>();
    if (interactable && interactable->isActiveAndEnabled()) m_Interactable = interactable;
    // The hit record's pointers are only valid this frame; keep them out of later frames.
    m_Hit.rigidbody = nullptr;
}

InteractableObject* RaycastData::GetInteractableObject() const {
    InteractableObject* interactable = m_Interactable.Get();
    return interactable && interactable->isActiveAndEnabled() ? interactable : nullptr;
}

} // namespace Emberwild
