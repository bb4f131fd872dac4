#pragma once
// Turns the touch area's look deltas into the body's yaw and the head's
// pitch, publishes the look direction and owns the hub's ViewLocked.
#include "engine/core/Ref.h"
#include "base/math/Vector2.h"
#include "game/core/PlayerBehaviour.h"

namespace Engine {
class Transform;
}

namespace Emberwild {

class MouseLook : public PlayerBehaviour {
public:
    Engine::Ref<Engine::Transform> m_LookRoot;   // pitch; the head and camera hang below it
    Engine::Ref<Engine::Transform> m_PlayerRoot; // yaw; the body
    bool m_Invert = false;
    float m_Sensitivity = 5.0f;                         // degrees per unit of scaled delta
    Engine::Vector2 m_DefaultLookLimits{-60.0f, 90.0f}; // positive pitch looks down
    bool lockState = false;
    float sensitivity = 1.0f; // the "sensitivity" preference, 1 when absent

    float lookAngle() const { return -m_LookAngles.x; }
    Engine::Vector2 lookAngles() const { return m_LookAngles; }
    void SetLastAngle(Engine::Vector2 angles) { m_LookAngles = angles; }
    // A missing look root switches the component off for good.
    void SetEnabledUnlessBroken(bool enabled);
    bool broken() const { return m_Broken; }

protected:
    void Start() override;
    void Update() override;

private:
    void LookAround(PlayerEventHandler& hub);
    void OnInventoryState();

    bool m_InventoryIsOpen = false;
    Engine::Vector2 m_LookAngles;
    long long m_LastLookFrame = -1;
    Engine::Vector2 m_CurrentMouseLook;
    bool m_Broken = false;
};

} // namespace Emberwild
