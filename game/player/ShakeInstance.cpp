/*
 * Produces one shake offset per UpdateShake call from noise, scaled by a fading strength. The flag
 * sustain picks the direction: while it is set the strength rises or holds, once cleared it falls.
 * StartFadeIn and StartFadeOut switch direction by setting the flag and both durations.
 */
#include "game/player/ShakeInstance.h"

#include "engine/core/Time.h"
#include "engine/util/Noise.h"
#include "engine/util/Random.h"

using namespace Engine;

namespace Emberwild {

ShakeInstance::ShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime)
    : Magnitude(magnitude),
      Roughness(roughness),
      fadeOutDuration(fadeOutTime),
      fadeInDuration(fadeInTime),
      sustain(fadeInTime > 0.0f),
      currentFadeTime(fadeInTime > 0.0f ? 0.0f : 1.0f),
      tick(static_cast<float>(Random::Range(-100, 100))) {}

ShakeInstance::ShakeInstance(float magnitude, float roughness)
    : Magnitude(magnitude), Roughness(roughness), sustain(true), tick(static_cast<float>(Random::Range(-100, 100))) {}

Vector3 ShakeInstance::UpdateShake() {
    const float dt = Time::fixedDeltaTime();
    amt.x = m_IsWeapon ? -1.0f : Noise::Perlin(tick, 0.0f) - 0.5f;
    amt.y = Noise::Perlin(0.0f, tick) - 0.5f;
    amt.z = Noise::Perlin(tick, tick) - 0.5f;
    // A fade-in of 0.5 s at steps of 0.02 s adds 0.04 a call. Once full, the next call clears
    // sustain if a fade-out time is set and already fades in the block below; otherwise the shake
    // holds.
    if (fadeInDuration > 0.0f && sustain) {
        if (currentFadeTime < 1.0f)
            currentFadeTime += dt / fadeInDuration;
        else if (fadeOutDuration > 0.0f)
            sustain = false;
    }
    if (!sustain) {
        // A zero fade-out stops at once instead of dividing by zero.
        if (fadeOutDuration > 0.0f)
            currentFadeTime -= dt / fadeOutDuration;
        else
            currentFadeTime = 0.0f;
    }
    tick += dt * Roughness * roughMod * (sustain ? 1.0f : currentFadeTime);
    return amt * (Magnitude * magnMod * currentFadeTime);
}

// Fades from the present strength: at 0.4 with a time of 2 s it ends after 0.8 s.
void ShakeInstance::StartFadeOut(float fadeOutTime) {
    if (fadeOutTime == 0.0f) currentFadeTime = 0.0f;
    fadeOutDuration = fadeOutTime;
    fadeInDuration = 0.0f;
    sustain = false;
}

void ShakeInstance::StartFadeIn(float fadeInTime) {
    if (fadeInTime == 0.0f) currentFadeTime = 1.0f;
    fadeInDuration = fadeInTime;
    // With no fade-out time UpdateShake leaves sustain set, so the shake holds after the fade-in.
    fadeOutDuration = 0.0f;
    sustain = true;
}

ShakeState ShakeInstance::CurrentState() const {
    // The fade-in test must come before the one for sustain, which is also true during a fade-in.
    if (IsFadingIn()) return ShakeState::FadingIn;
    if (IsFadingOut()) return ShakeState::FadingOut;
    if (sustain) return ShakeState::Sustained;
    return ShakeState::Inactive;
}

} // namespace Emberwild
