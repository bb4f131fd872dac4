/*
 * Runs the fade as a routine that changes the picture's alpha frame by frame. DoFadeCycle stops a
 * running cycle before starting the next, so two never pull at the same alpha.
 */
#include "game/items/gui/ImageFader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Emberwild::GUISystem {
namespace {

void SetAlpha(Engine::Image& image, float alpha) { image.color.a = alpha; }

} // namespace

void ImageFader::DoFadeCycle(Engine::Component& owner, float targetAlpha) {
    if (!m_Image) {
        Engine::Log::Error("[ImageFader] - The image to fade is not assigned!");
        return;
    }
    // The sign is dropped, so -0.25 and 0.25 both give 0.25, unless m_MinAlpha is higher.
    const float target = std::clamp(std::fabs(targetAlpha), m_MinAlpha, 1.0f);
    if (m_Owner && m_Cycle) m_Owner->StopRoutine(m_Cycle);
    m_Owner = &owner;
    m_Cycle = owner.StartRoutine(Cycle(this, target));
}

// The record lives in the component that owns the routine, so it outlives the cycle.
Engine::Routine ImageFader::Cycle(ImageFader* fader, float target) {
    fader->Fading = true;
    Engine::Image* image = fader->m_Image.Get();
    image->SetEnabled(true);
    // The climb starts from the present alpha, so a restart does not jump back to zero. A picture
    // already above the target is not lowered until the pause is over.
    while (fader->m_Image && image->color.a < target) {
        SetAlpha(*image, std::min(target, image->color.a + fader->m_FadeInSpeed * Engine::Time::deltaTime()));
        co_await Engine::NextFrame{};
    }
    co_await Engine::WaitForSeconds{fader->m_FadeOutPause};
    while (fader->m_Image && image->color.a > 0.0f) {
        SetAlpha(*image, std::max(0.0f, image->color.a - fader->m_FadeOutSpeed * Engine::Time::deltaTime()));
        co_await Engine::NextFrame{};
    }
    fader->Fading = false;
    fader->m_Cycle = {};
}

} // namespace Emberwild::GUISystem
