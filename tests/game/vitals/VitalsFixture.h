#pragma once
// A headless player: hub, audio source and vitals on one object, driven
// frame by frame with a fixed frame time and a seeded random source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/util/Random.h"
#include "game/vitals/PlayerVitals.h"

namespace Emberwild::VitalsTest {

inline Engine::AudioClipPtr Clip(const char* name) { return Engine::AudioClip::Tone(name, 440.0f, 0.05f); }

class PlayerFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.05; // seconds

    PlayerFixture() {
        Engine::Random::InitState(7);
        Engine::GameObject* object = Engine::GameObject::Create("Player");
        hub = object->AddComponent<PlayerEventHandler>();
        source = object->AddComponent<Engine::AudioSource>();
        vitals = object->AddComponent<PlayerVitals>();
        vitals->m_AudioSource = source;
        vitals->m_HurtAudio.m_Sounds = {Clip("scream")};
        vitals->m_FallDamageAudio.m_Sounds = {Clip("thud")};
        vitals->m_BreathingHeavyAudio.m_Sounds = {Clip("breath a"), Clip("breath b")};
        hub->ChangeHealth.AddListener([this](const HealthEventData& d) { changes.push_back(d); });
    }

    // Runs the first frame (first-run hooks) unless the test changes settings first.
    void Begin() { loop.Step(1, kFrame); }
    void Seconds(double seconds, double frame = kFrame) { loop.StepSeconds(seconds, frame); }

    int Plays(const std::string& clipPrefix) const {
        int count = 0;
        for (const Engine::AudioPlayRecord& r : audio.playLog())
            if (r.clip.rfind(clipPrefix, 0) == 0) ++count;
        return count;
    }

    Engine::LogCapture log;
    Engine::HeadlessLoop loop;
    Engine::AudioSystem& audio = loop.world().AddSystem<Engine::AudioSystem>(
        Engine::AudioDeviceSettings{.output = Engine::AudioDeviceSettings::Output::Loopback});
    PlayerEventHandler* hub = nullptr;
    Engine::AudioSource* source = nullptr;
    PlayerVitals* vitals = nullptr;
    std::vector<HealthEventData> changes; // what the ChangeHealth listeners saw
};

} // namespace Emberwild::VitalsTest
