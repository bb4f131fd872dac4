#pragma once
// The fire lights' shared motion: one frame of a fade in or out over a
// duration, and the flicker of a lit flame.
#include <algorithm>

#include "engine/util/Noise.h"
#include "engine/view/Light.h"

namespace Emberwild::LightFade {

// Moves intensity and range towards full (on) or none by one frame's share
// of `duration` seconds, without overshooting.
inline void Step(Engine::Light& light, bool on, float intensity, float range, float duration, float deltaTime) {
    const auto towards = [](float current, float target, float step) {
        return current < target ? std::min(target, current + step) : std::max(target, current - step);
    };
    duration = std::max(duration, 1e-4f);
    light.intensity = towards(light.intensity, on ? intensity : 0.0f, deltaTime * intensity / duration);
    light.range = towards(light.range, on ? range : 0.0f, deltaTime * range / duration);
}

// Between intensity and intensity + noise, smooth over time.
inline float Flicker(float intensity, float noise, float now) {
    return intensity + Engine::Noise::Perlin(now, now + 3.0f) * noise;
}

} // namespace Emberwild::LightFade
