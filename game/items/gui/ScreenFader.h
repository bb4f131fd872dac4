#pragma once
// Darkens the view and silences the game at death, and brings both back
// after the respawn: the picture's alpha moves towards its target at
// m_FadeSpeed per second, and the master volume follows as 1 - alpha.
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/items/gui/GUIBehaviour.h"

namespace Emberwild::GUISystem {

class ScreenFader : public GUIBehaviour<> {
public:
    Engine::Ref<Engine::Image> m_Image; // a full-screen picture
    float m_FadeSpeed = 0.3f;           // alpha per second

    // Binds the local player's death and respawn; repeating it moves the binding.
    void SetPlayer();
    void On_Death() { FadeTo(1.0f); }
    void On_Respawn() { FadeTo(0.0f); }

    // The map may go while the view is dark: the game's sound must not stay off.
    void OnDestroy() override;

private:
    void Unbind();
    void FadeTo(float alpha);
    Engine::Routine Fade(float target);

    Engine::Ref<PlayerEventHandler> m_Bound;
    Engine::RoutineHandle m_Fade;
};

} // namespace Emberwild::GUISystem
