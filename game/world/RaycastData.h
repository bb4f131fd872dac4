#pragma once
// What the player looks at in one frame: made anew for every frame with a
// hit, never changed afterwards. The interactable is held weakly.
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {
class GameObject;
}

namespace Emberwild {

class InteractableObject;

class RaycastData {
public:
    explicit RaycastData(const Engine::RaycastHit& hit);

    bool ObjectIsInteractable() const { return static_cast<bool>(m_Interactable); }
    Engine::GameObject* HitObject() const { return m_HitObject.Get(); }
    // Null when there is none, it is disabled, or it is gone.
    InteractableObject* GetInteractableObject() const;
    const Engine::RaycastHit& HitInfo() const { return m_Hit; }

private:
    Engine::RaycastHit m_Hit;
    Engine::Ref<Engine::GameObject> m_HitObject;
    Engine::Ref<InteractableObject> m_Interactable;
};

} // namespace Emberwild
