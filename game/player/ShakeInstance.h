#pragma once
// One noise-driven camera shake with fade in and fade out. It advances in
// fixed physics steps whatever the frame rate.
#include "base/math/Vector3.h"

namespace Emberwild {

enum class ShakeState { FadingIn = 0, FadingOut = 1, Sustained = 2, Inactive = 3 };

class ShakeInstance {
public:
    // Without a fade-in the shake starts at full strength and fades out at once.
    ShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    // A held shake: silent until StartFadeIn, shakes until StartFadeOut.
    ShakeInstance(float magnitude, float roughness);

    float Magnitude;
    float Roughness;
    Engine::Vector3 PositionInfluence;
    Engine::Vector3 RotationInfluence;
    bool DeleteOnInactive = true;

    bool IsWeapon() const { return m_IsWeapon; }
    void SetIsWeapon(bool weapon) { m_IsWeapon = weapon; }
    float ScaleRoughness() const { return roughMod; }
    void SetScaleRoughness(float scale) { roughMod = scale; }
    float ScaleMagnitude() const { return magnMod; }
    void SetScaleMagnitude(float scale) { magnMod = scale; }
    float NormalizedFadeTime() const { return currentFadeTime; }

    Engine::Vector3 UpdateShake();
    void StartFadeOut(float fadeOutTime);
    void StartFadeIn(float fadeInTime);

    bool IsShaking() const { return currentFadeTime > 0.0f || sustain; }
    bool IsFadingOut() const { return !sustain && currentFadeTime > 0.0f; }
    bool IsFadingIn() const { return currentFadeTime < 1.0f && sustain && fadeInDuration > 0.0f; }
    ShakeState CurrentState() const;
    bool sustained() const { return sustain; }

private:
    bool m_IsWeapon = false;
    float roughMod = 1.0f;
    float magnMod = 1.0f;
    float fadeOutDuration = 0.0f;
    float fadeInDuration = 0.0f;
    bool sustain = false;
    float currentFadeTime = 0.0f;
    float tick = 0.0f;
    Engine::Vector3 amt;
};

} // namespace Emberwild
