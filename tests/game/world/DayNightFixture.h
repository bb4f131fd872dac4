/*
 * Gives each test a preference file named after it, opened before the body and closed afterwards,
 * so a time saved by one test is not read by another. MakeClock may seed the saved time, then
 * builds a clock with both lights and steps one frame, so the clock it returns has already
 * started. Frame moves time on from there, and Hour turns the clock's 0 to 1 fraction into hours.
 */
#pragma once
// A headless world with a clock (sun and moon, a 900 s day, flat curves)
// and its own preference file in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/view/Light.h"
#include "game/world/TimeOfDay.h"

namespace Emberwild::Testing {

class DayNightTest : public ::testing::Test {
protected:
    Engine::HeadlessLoop loop;
    Engine::AudioSystem& audio = loop.world().AddSystem<Engine::AudioSystem>(
        Engine::AudioDeviceSettings{Engine::AudioDeviceSettings::Output::None});
    Engine::LogCapture log;
    TimeOfDay* clock = nullptr;

    void SetUp() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const auto file = std::filesystem::temp_directory_path() / ("emberwild-daynight-" + test + ".sqlite");
        // A file left by an earlier run would otherwise supply a saved time.
        std::filesystem::remove(file);
        Engine::PlayerPrefs::Open(file);
    }
    void TearDown() override { Engine::PlayerPrefs::Close(); }

    TimeOfDay* MakeClock(float hour = -1.0f, bool stopped = false) {
        // A negative hour stores nothing, which leaves the choice to the preferences; 6 is stored
        // as 0.25.
        if (hour >= 0.0f) Engine::PlayerPrefs::SetFloat(TimeOfDay::kSaveKey, hour / 24.0f);
        clock = Engine::GameObject::Create("Clock")->AddComponent<TimeOfDay>();
        clock->m_Sun = Sky("Sun");
        clock->m_Moon = Sky("Moon");
        clock->m_SunIntensity = Engine::AnimationCurve({{0.25f, 0.0f}, {0.5f, 1.0f}, {0.75f, 0.0f}});
        clock->m_StopTime = stopped;
        // The lights, curve and stop flag must be set before this frame, in which the clock first
        // runs.
        Frame();
        return clock;
    }
    static Engine::Light* Sky(const char* name) {
        Engine::Light* light = Engine::GameObject::Create(name)->AddComponent<Engine::Light>();
        light->type = Engine::Light::Type::Directional;
        return light;
    }
    void Frame(int frames = 1, double dt = 1.0 / 60.0) { loop.Step(frames, dt); }
    float Hour() const { return clock->NormalizedTime() * 24.0f; }
};

} // namespace Emberwild::Testing
