#pragma once
// The interaction ray: every frame a short ray from the centre of the view
// finds what the player aims at and publishes it as the hub's RaycastData.
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "game/core/PlayerBehaviour.h"

namespace Engine {
class Camera;
}

namespace Emberwild {

class InteractableObject;

class RaycastManager : public PlayerBehaviour {
public:
    Engine::Ref<Engine::Camera> WorldCamera;
    float m_RayLength = 1.5f;          // units
    float m_TooCloseThreeshold = 1.0f; // units
    int m_LayerMask = Engine::Physics::DefaultRaycastLayers;

    bool Try_InteractOnce();

protected:
    void Start() override;
    void Update() override;

private:
    void Aim(PlayerEventHandler& hub);
    // What the previous frame's data aimed at, kept weakly so a destroyed
    // object still gets no call and a new one still gets its start.
};

} // namespace Emberwild
