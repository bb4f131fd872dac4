#include "game/world/TimeOfDay.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/ImGuiPanels.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/view/Light.h"
#include "game/core/GameController.h"

using namespace Engine;

namespace Emberwild {

TimeOfDay::TimeOfDay(const TimeOfDay& o)
    : Component(o),
      m_Sun(o.m_Sun),
      m_Moon(o.m_Moon),
      m_StopTime(o.m_StopTime),
      m_DefaultHour(o.m_DefaultHour),
      m_DayDuration(o.m_DayDuration),
      m_RotationAxis(o.m_RotationAxis),
      m_FogMode(o.m_FogMode),
      m_FogIntensity(o.m_FogIntensity),
      m_FogColor(o.m_FogColor),
      m_AmbientLightColor(o.m_AmbientLightColor),
      m_SunIntensity(o.m_SunIntensity),
      m_MoonIntensity(o.m_MoonIntensity),
      m_SunColor(o.m_SunColor),
      m_MoonColor(o.m_MoonColor),
      m_SkyboxBlend(o.m_SkyboxBlend),
      UpdateInterval(o.UpdateInterval) {}

TimeOfDay::~TimeOfDay() {
    if (s_Instance == this) s_Instance = nullptr;
}

void TimeOfDay::Awake() { s_Instance = this; }

void TimeOfDay::OnDestroy() {
    if (s_Instance == this) s_Instance = nullptr;
    if (ImGuiPanels* panels = World::Get<ImGuiPanels>(); panels && m_Panel) panels->Remove(m_Panel);
}

std::string TimeOfDay::TimeLabel() const {
    return "Time: " + std::to_string(m_CurrentHour) + (m_NormalizedTime >= 0.5f ? " PM" : " AM");
}

void TimeOfDay::DrawOverlay() {
    ImGui::Begin("Time Of Day");
    ImGui::Checkbox("Stop Time?", &m_StopTime);
    ImGui::TextUnformatted(TimeLabel().c_str());
    float time = m_NormalizedTime;
    if (ImGui::SliderFloat("##time", &time, 0.0f, 1.0f) && m_StopTime) SetNormalizedTime(time);
    ImGui::TextUnformatted(("Day Duration: " + std::to_string(m_DayDuration) + " seconds").c_str());
    int duration = m_DayDuration;
    if (ImGui::SliderInt("##duration", &duration, 0, 1000)) SetDayDuration(duration);
    ImGui::End();
}

TimeOfDayState TimeOfDay::StateAt(float t) {
    return t > 0.25f && t < 0.75f ? TimeOfDayState::Day : TimeOfDayState::Night;
}

void TimeOfDay::SetNormalizedTime(float time) {
    if (std::isnan(time)) time = 0.0f;
    if (std::isfinite(time)) time -= std::floor(time);
    m_NormalizedTime = std::clamp(time, 0.0f, 1.0f);
    m_CurrentHour = std::min(23, static_cast<int>(m_NormalizedTime * 24.0f));
}

void TimeOfDay::SetDayDuration(int seconds) {
    m_DayDuration = std::max(1, seconds);
    m_TimeIncrement = 1.0f / static_cast<float>(m_DayDuration);
}

void TimeOfDay::Start() {
    if (!m_Sun || !m_Moon) {
        Log::Error("The moon or sun are not assigned in the inspector! please assign them and restart the game.");
        SetEnabled(false);
        return;
    }
    SetDayDuration(m_DayDuration);
    RenderSettings::fog = true;
    RenderSettings::fogMode = m_FogMode;
    // Through the setter, so a stored not-a-number or a value past 1 is cleaned.
    SetNormalizedTime(PlayerPrefs::HasKey(kSaveKey) ? PlayerPrefs::GetFloat(kSaveKey)
                                                    : static_cast<float>(m_DefaultHour) / 24.0f);
    m_InternalState = StateAt(m_NormalizedTime);
    State.Set(m_InternalState);
    m_TimeTemp = Time::time();
    m_Started = true;
    if (ImGuiPanels* panels = World::Get<ImGuiPanels>(); panels && m_ShowGUI)
        m_Panel = panels->Add("Time Of Day", [self = Ref<TimeOfDay>(this)] {
            if (self) self->DrawOverlay();
        });
    ApplyLights(m_NormalizedTime);
    GameController::NormalizedTime = m_NormalizedTime;
}

void TimeOfDay::Update() {
    if (!m_Started || !m_Sun || !m_Moon) return;
    if (!m_StopTime) SetNormalizedTime(m_NormalizedTime + Time::deltaTime() * m_TimeIncrement);
    const float t = m_NormalizedTime;
    // The sun of the previous frame: it is turned after.
    RenderSettings::ambientIntensity = std::clamp(m_Sun->currentIntensity(), 0.0f, 1.0f);
    RenderSettings::fogDensity = m_FogIntensity.Evaluate(t);
    RenderSettings::fogColor = m_FogColor.Evaluate(t);
    RenderSettings::ambientLight = m_AmbientLightColor.Evaluate(t);
    ApplyLights(t);
    RenderSettings::skyBlend = std::clamp(m_SkyboxBlend.Evaluate(t), 0.0f, 1.0f);
    if (const TimeOfDayState now = StateAt(t); now != m_InternalState) {
        m_InternalState = now;
        State.Set(now);
    }
    GameController::NormalizedTime = t;
    if (Time::time() - m_TimeTemp >= UpdateInterval) Save();
}

void TimeOfDay::ApplyLights(float t) {
    const float angle = t * 360.0f - 90.0f;
    const auto place = [&](Light& light, Vector3 euler, const AnimationCurve& intensity, const Gradient& color) {
        light.transform().SetRotation(Quaternion::Euler(euler));
        light.intensity = std::max(0.0f, intensity.Evaluate(t));
        const Color c = color.Evaluate(t);
        light.color = {c.r, c.g, c.b, 1.0f};
        light.SetEnabled(light.intensity > 0.0f);
    };
    place(*m_Sun, m_RotationAxis * angle, m_SunIntensity, m_SunColor);
    place(*m_Moon, m_RotationAxis * -angle, m_MoonIntensity, m_MoonColor);
}

// Written and committed, so a restart resumes from at most one interval back.
void TimeOfDay::Save() {
    m_TimeTemp = Time::time();
    PlayerPrefs::SetFloat(kSaveKey, m_NormalizedTime);
    PlayerPrefs::Save();
}

} // namespace Emberwild
