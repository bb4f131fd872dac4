#pragma once
// A fade cycle of one picture: up to a target alpha, a pause, back down to
// nothing. A plain record kept by value; the cycle runs as a routine of the
// component that asks for it, and stops with it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace Emberwild::GUISystem {

struct ImageFader {
    bool Fading = false;
    Engine::Ref<Engine::Image> m_Image;
    float m_MinAlpha = 0.0f;     // the target is raised to at least this
    float m_FadeInSpeed = 4.0f;  // alpha per second
    float m_FadeOutSpeed = 0.8f; // alpha per second
    float m_FadeOutPause = 0.4f; // seconds at the target

    // Restarts the cycle on `owner` towards |targetAlpha| (within m_MinAlpha..1).
    void DoFadeCycle(Engine::Component& owner, float targetAlpha);

private:
    static Engine::Routine Cycle(ImageFader* fader, float target);
    Engine::Ref<Engine::Component> m_Owner;
    Engine::RoutineHandle m_Cycle;
};

} // namespace Emberwild::GUISystem
