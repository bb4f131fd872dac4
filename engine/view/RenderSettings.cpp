/*
 * Holds the arithmetic behind the shared scene look: restoring defaults, blending the two skies
 * and computing fog visibility. SkyColor builds on CurrentSky, so it follows skyBlend at each
 * call.
 */
#include "engine/view/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void RenderSettings::Reset() {
    // These values repeat the initialisers in the header; a changed default must be changed in
    // both places.
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = {0.6f, 0.65f, 0.7f, 1.0f};
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    ambientLight = {0.4f, 0.4f, 0.45f, 1.0f};
    ambientIntensity = 1.0f;
    daySky = Sky{};
    nightSky = {{0.02f, 0.03f, 0.08f, 1.0f}, {0.08f, 0.09f, 0.15f, 1.0f}, {0.03f, 0.03f, 0.04f, 1.0f}};
    skyBlend = 0.0f;
    reflectionIntensity = 1.0f;
}

RenderSettings::Sky RenderSettings::CurrentSky() {
    const float t = std::clamp(skyBlend, 0.0f, 1.0f);
    return {Color::Lerp(daySky.top, nightSky.top, t), Color::Lerp(daySky.horizon, nightSky.horizon, t),
            Color::Lerp(daySky.ground, nightSky.ground, t)};
}

Color RenderSettings::SkyColor(float directionY) {
    const Sky sky = CurrentSky();
    const float y = std::clamp(directionY, -1.0f, 1.0f);
    // The root makes colour change fastest near the horizon: a height of 0.25 is already halfway
    // to the top colour.
    if (y >= 0.0f) return Color::Lerp(sky.horizon, sky.top, std::sqrt(y));
    return Color::Lerp(sky.horizon, sky.ground, std::sqrt(-y));
}

float RenderSettings::FogFactor(float distance) {
    if (!fog) return 1.0f;
    const float d = std::max(0.0f, distance);
    switch (fogMode) {
    case FogMode::Linear: {
        const float span = fogEndDistance - fogStartDistance;
        // An empty or reversed range becomes a hard edge at the start distance, which also avoids
        // dividing by zero.
        if (span <= 0.0f) return d < fogStartDistance ? 1.0f : 0.0f;
        // With a range of 0 to 300, a distance of 75 gives 0.75.
        return std::clamp((fogEndDistance - d) / span, 0.0f, 1.0f);
    }
    case FogMode::Exponential: return std::clamp(std::exp(-fogDensity * d), 0.0f, 1.0f);
    case FogMode::ExponentialSquared: {
        const float x = fogDensity * d;
        return std::clamp(std::exp(-x * x), 0.0f, 1.0f);
    }
    }
    return 1.0f;
}

} // namespace Engine
