#pragma once
// Base of everything the player can use by looking at it. The hooks do
// nothing by default; the concrete objects override what they need.
#include <string>

#include "engine/core/Component.h"
#include "game/multiplayer/NetworkObject.h"

namespace Emberwild {

class PlayerEventHandler;

// The network service calls OnNetworkInstantiate on every one of these in a
// networked object, with the instantiation data, right after it is created.
class InteractableObject : public Engine::Component, public INetworkInstantiated {
public:
    virtual void OnRaycastStart(PlayerEventHandler&) {}
    virtual void OnRaycastUpdate(PlayerEventHandler&) {}
    virtual void OnRaycastEnd(PlayerEventHandler&) {}
    virtual void OnInteract(PlayerEventHandler&) {}
    virtual void OnInteractHold(PlayerEventHandler&) {}
    void OnNetworkInstantiate(const Net::InstantiationInfo&) override {}

    // The prompt line the crosshair shows while aimed at ("Open the door",
    // an item's name); empty shows none. Whether the crosshair stays up
    // beside the prompt is the object's to say.
    virtual std::string InteractionPrompt() const { return {}; }
    virtual bool HidesCrosshair() const { return false; }

protected:
    InteractableObject() = default;
    InteractableObject(const InteractableObject& o) : Engine::Component(o) {}
};

// Markers the crosshair looks for.
class IOpenable {
public:
    virtual ~IOpenable() = default;
};
class IInventoryTrigger {
public:
    virtual ~IInventoryTrigger() = default;
};

} // namespace Emberwild
