#include "game/world/RaycastManager.h"

#include "engine/core/GameObject.h"
#include "engine/view/Camera.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/PlayerEventHandler.h"
#include "game/world/InteractableObject.h"
#include "game/world/RaycastData.h"

using namespace Engine;

namespace Emberwild {

void RaycastManager::Start() {
    PlayerEventHandler* hub = Player();
    if (!hub) return;
    hub->InteractOnce.SetTryer(BindTo<bool()>(this, &RaycastManager::Try_InteractOnce));
    hub->Sleep.AddStartListener(BindTo<void()>(this, 1, [this] {
        if (PlayerEventHandler* h = Player()) h->RaycastData.Set(nullptr);
    }));
}

bool RaycastManager::Try_InteractOnce() {
    PlayerEventHandler* hub = Player();
    if (!hub) return true;
    const std::shared_ptr<RaycastData> data = hub->RaycastData.Get();
    if (data && data->ObjectIsInteractable())
        if (InteractableObject* target = data->GetInteractableObject()) target->OnInteract(*hub);
    return true;
}

void RaycastManager::Update() {
    if (PlayerEventHandler* hub = Player(); hub && WorldCamera) Aim(*hub);
}

// Start only when the aim moves from one hit to another interactable (from
// nothing, the object gets Update); End only when the ray hits nothing, for
// the interactable it was on. Moving between objects ends nothing.
void RaycastManager::Aim(PlayerEventHandler& hub) {
    const Ray ray = WorldCamera->ViewportPointToRay({0.5f, 0.5f});
    RaycastHit hit;
    const std::shared_ptr<RaycastData> previous = hub.RaycastData.Get();
    if (Physics::Raycast(ray.origin, ray.direction, hit, m_RayLength, m_LayerMask, QueryTriggerInteraction::Ignore)) {
        auto data = std::make_shared<RaycastData>(hit);
        hub.RaycastData.Set(data);
        InteractableObject* current = data->ObjectIsInteractable() ? data->GetInteractableObject() : nullptr;
        if (current && previous && current != previous->GetInteractableObject())
            current->OnRaycastStart(hub);
        else if (current)
            current->OnRaycastUpdate(hub);
    } else {
        if (previous && previous->ObjectIsInteractable())
            if (InteractableObject* left = previous->GetInteractableObject()) left->OnRaycastEnd(hub);
        hub.RaycastData.Set(nullptr);
    }
    const std::shared_ptr<RaycastData> now = hub.RaycastData.Get();
    hub.IsCloseToAnObject.Set(now && now->HitInfo().distance < m_TooCloseThreeshold);
}

} // namespace Emberwild
