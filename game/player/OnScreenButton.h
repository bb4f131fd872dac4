#pragma once
// An on-screen control button: press and release go to the input
// handler's operation of the same name (Jump, Run, Crouch, Attack, Aim,
// Interact, Inventory, Build).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

namespace Emberwild {

class PlayerInputHandler;

class OnScreenButton : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    std::string action;
    Engine::Ref<PlayerInputHandler> handler;

    void OnPointerDown(Engine::PointerEventData&) override;
    void OnPointerUp(Engine::PointerEventData&) override;
    bool held() const { return m_Held; }

protected:
    void OnDisable() override;

private:
    void Send(bool hold);
    bool m_Held = false;
};

// The desktop's keys for the same buttons: Space jumps, Left Shift runs,
// C crouches, E interacts, Tab or I opens the inventory, B builds, the left
// mouse button attacks and the right one aims; Q presses the craft button
// while it is shown.
class DesktopControls : public Engine::Component {
public:
    Engine::Ref<PlayerInputHandler> handler;
    Engine::Ref<Engine::Button> craftButton;

protected:
    void Update() override;
};

} // namespace Emberwild
