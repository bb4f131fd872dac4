#pragma once
// The bars of the local player's health, stamina, thirst and hunger, each
// filled to value / 100 whenever its value changes.
#include <array>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/items/gui/GUIBehaviour.h"

namespace Emberwild::GUISystem {

class PlayerVitalsGUI : public GUIBehaviour<> {
public:
    Engine::Ref<Engine::Image> m_HealthBar;
    Engine::Ref<Engine::Image> m_StaminaBar;
    Engine::Ref<Engine::Image> m_ThirstBar;
    Engine::Ref<Engine::Image> m_HungerBar;

    // Binds the local player and fills the bars now; repeating it moves the binding.
    void SetPlayer();
    void OnDestroy() override;

private:
    void Unbind();
    void Redraw();
    Engine::Ref<PlayerEventHandler> m_Bound;
};

} // namespace Emberwild::GUISystem
