#pragma once
// The day and night cycle of this client: a normalised clock (0 midnight,
// 0.25 06:00, 0.5 noon, 0.75 18:00) that turns and colours the sun and the
// moon, sets fog, ambient light and the sky blend from curves, publishes day
// or night, and is kept in the preference store under "DAY_TIME". Each
// client keeps its own clock.
#include <string>

#include "base/math/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/util/AnimationCurve.h"
#include "engine/util/Gradient.h"
#include "engine/view/RenderSettings.h"
#include "game/core/Value.h"

namespace Engine {
class Light;
}

namespace Emberwild {

enum class TimeOfDayState { Day = 0, Night = 1 };

class TimeOfDay : public Engine::Component {
public:
    static constexpr const char* kSaveKey = "DAY_TIME";

    TimeOfDay() = default;
    TimeOfDay(const TimeOfDay& o);
    ~TimeOfDay() override;

    // The scene's clock while it exists.
    static TimeOfDay* Instance() { return s_Instance; }

    Value<TimeOfDayState> State{TimeOfDayState::Day};

    Engine::Ref<Engine::Light> m_Sun, m_Moon; // both needed
    bool m_StopTime = false;
    bool m_ShowGUI = false;  // the developer overlay (an ImGui panel, when the world has them)
    int m_DefaultHour = 10;  // when nothing is saved
    int m_DayDuration = 900; // seconds for 24 hours; at least 1
    Engine::Vector3 m_RotationAxis{1, 0, 0};
    Engine::RenderSettings::FogMode m_FogMode = Engine::RenderSettings::FogMode::ExponentialSquared;
    Engine::AnimationCurve m_FogIntensity; // fog density by normalised time
    Engine::Gradient m_FogColor, m_AmbientLightColor;
    Engine::AnimationCurve m_SunIntensity, m_MoonIntensity;
    Engine::Gradient m_SunColor, m_MoonColor;
    Engine::AnimationCurve m_SkyboxBlend; // the sky's "_Blend": 0 day sky .. 1 night sky
    float UpdateInterval = 5.0f;          // seconds between saves of the clock

    float NormalizedTime() const { return m_NormalizedTime; }
    // Keeps the fractional part (1.02 is 0.02), clamps to 0..1, reads
    // not-a-number as 0, and sets the current hour.
    void SetNormalizedTime(float time);
    int CurrentHour() const { return m_CurrentHour; }
    void SetDayDuration(int seconds);
    // Night from 18:00 up to and including 06:00.
    static TimeOfDayState StateAt(float normalizedTime);
    // The overlay's clock line: "Time: <hour> AM", PM from noon to midnight inclusive.
    std::string TimeLabel() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplyLights(float t);
    void DrawOverlay();
    void Save();

    static inline TimeOfDay* s_Instance = nullptr;
    TimeOfDayState m_InternalState = TimeOfDayState::Day;
    int m_CurrentHour = 6;
    float m_NormalizedTime = 0.0f;
    float m_TimeIncrement = 1.0f / 900.0f;
    float m_TimeTemp = 0.0f; // game time of the last save
    bool m_Started = false;
    int m_Panel = 0; // overlay handle, 0 for none
};

} // namespace Emberwild
