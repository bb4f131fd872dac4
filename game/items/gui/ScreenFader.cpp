/*
 * Turns the bound player's Death and Respawn events into one running fade over the picture. The
 * binding is taken from GameController::LocalPlayer when SetPlayer runs, so SetPlayer has to be
 * called once that player exists and again when it is replaced. OnDestroy drops the binding and
 * restores full volume, whatever alpha the fade had reached.
 */
#include "game/items/gui/ScreenFader.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"

namespace Emberwild::GUISystem {

void ScreenFader::SetPlayer() {
    Unbind();
    m_Bound = GameController::LocalPlayer;
    if (!m_Bound) return;
    m_Bound->Death.AddListener(BindTo<void()>(this, &ScreenFader::On_Death));
    m_Bound->Respawn.AddListener(BindTo<void()>(this, &ScreenFader::On_Respawn));
}

void ScreenFader::Unbind() {
    if (!m_Bound) return;
    m_Bound->Death.RemoveListener({this, &ScreenFader::On_Death});
    m_Bound->Respawn.RemoveListener({this, &ScreenFader::On_Respawn});
    m_Bound = nullptr;
}

void ScreenFader::OnDestroy() {
    Unbind();
    Engine::AudioListener::SetVolume(1.0f);
}

void ScreenFader::FadeTo(float alpha) {
    // Two fades at once would pull the alpha in opposite directions, so a respawn during the death
    // fade stops that fade and carries on from the alpha it reached.
    if (m_Fade) StopRoutine(m_Fade);
    m_Fade = StartRoutine(Fade(alpha));
}

Engine::Routine ScreenFader::Fade(float target) {
    if (!m_Image) co_return;
    m_Image->SetEnabled(true);
    // The exact comparison can end the loop because min and max land on the target itself: 0 to 1
    // at 0.3 per second takes about 3.3 seconds.
    while (m_Image && m_Image->color.a != target) {
        const float step = Engine::Time::deltaTime() * m_FadeSpeed;
        const float alpha = m_Image->color.a;
        m_Image->color.a = alpha < target ? std::min(target, alpha + step) : std::max(target, alpha - step);
        Engine::AudioListener::SetVolume(1.0f - m_Image->color.a);
        co_await Engine::NextFrame{};
    }
    if (m_Image && target == 0.0f) m_Image->SetEnabled(false);
    m_Fade = {};
}

} // namespace Emberwild::GUISystem
