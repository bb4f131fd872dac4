#pragma once
// Base of the screen components: finds the screen root it sits under once
// and keeps it, so every screen reaches the player's hub the same way.
// A template over its component base, as a grid is also the item model's
// collection and a component may only have one engine base.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/items/gui/GUIController.h"

namespace Emberwild::GUISystem {

template <class Base = Engine::Component> class GUIBehaviour : public Base {
public:
    // The controller set on it, else the nearest one on the object or above it.
    GUIController* Controller() {
        if (!m_Controller) m_Controller = this->template GetComponentInParent<GUIController>(true);
        return m_Controller.Get();
    }
    PlayerEventHandler* Player() {
        GUIController* controller = Controller();
        return controller ? controller->Player.Get() : nullptr;
    }
    void SetController(GUIController* controller) { m_Controller = controller; }

protected:
    GUIBehaviour() = default;
    GUIBehaviour(const GUIBehaviour&) = default;

    Engine::Ref<GUIController> m_Controller;
};

} // namespace Emberwild::GUISystem
