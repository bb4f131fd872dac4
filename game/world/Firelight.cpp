#include "game/world/Firelight.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/util/Noise.h"

namespace Emberwild {
namespace {

float Towards(float current, float target, float step) {
    return current < target ? std::min(target, current + step) : std::max(target, current - step);
}

} // namespace

void Firelight::Toggle(bool toggle) {
    m_TargetState = toggle;
    StopAllRoutines();
    StartRoutine(Fade());
}

Engine::Routine Firelight::Fade() {
    m_IsInTransition = true;
    for (float passed = 0.0f; passed < m_ToggleDuration && m_Light; passed += Engine::Time::deltaTime()) {
        const float dt = Engine::Time::deltaTime();
        const float duration = std::max(m_ToggleDuration, 1e-4f);
        m_Light->intensity =
            Towards(m_Light->intensity, m_TargetState ? m_LightIntensity : 0.0f, dt * m_LightIntensity / duration);
        m_Light->range = Towards(m_Light->range, m_TargetState ? m_LightRange : 0.0f, dt * m_LightRange / duration);
        co_await Engine::NextFrame{};
    }
    m_IsInTransition = false;
}

void Firelight::Update() {
    if (!m_Light || !m_TargetState || m_IsInTransition) return;
    const float now = Engine::Time::time();
    m_Light->intensity = m_LightIntensity + Engine::Noise::Perlin(now, now + 3.0f) * m_IntensityNoise;
}

} // namespace Emberwild
