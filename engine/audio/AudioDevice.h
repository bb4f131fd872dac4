#pragma once
// The sound output: an OpenAL Soft device and context, the voices (one OpenAL
// source each) that sources and one-shots play on, and the log of every play
// that tests read. OpenAL appears only in AudioDevice.cpp.
//
// Outputs:
// - System: the default device; the backend follows ALSOFT_DRIVERS (tests run
//   with "null", which plays silently in real time).
// - Loopback: renders into memory only when Advance() is called, so playback
//   position follows the game clock exactly (deterministic tests).
// - None: no device. Chosen when opening fails (one warning), voices still
//   advance by game time so "is playing" answers stay right.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayRecord.h"
#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

struct AudioDeviceSettings {
    enum class Output { System, Loopback, None };
    Output output = Output::System;
    int loopbackFrequency = 44100; // Hz, Loopback only
};

struct VoiceParams {
    float volume = 1.0f; // 0..1, clamped
    float pitch = 1.0f;  // playback rate, clamped to 0.01..10
    bool loop = false;
    Vector3 position;           // world metres
    float spatialBlend = 0.0f;  // 0 = heard at the listener, 1 = fully positioned
    float minDistance = 1.0f;   // metres, full volume inside
    float maxDistance = 500.0f; // metres, no further attenuation beyond
};

class AudioDevice {
public:
    using VoiceId = std::uint32_t; // 0 is never a voice

    explicit AudioDevice(const AudioDeviceSettings& settings = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    AudioDeviceSettings::Output output() const { return m_Output; }
    bool HasOutput() const { return m_Output != AudioDeviceSettings::Output::None; }

    VoiceId CreateVoice();
    void DestroyVoice(VoiceId voice);
    // Starts `clip` from the beginning on `voice`, replacing what it played.
    void Play(VoiceId voice, const AudioClipPtr& clip, const VoiceParams& params, std::string_view sourceName,
              AudioPlayRecord::Kind kind);
    void Stop(VoiceId voice);
    void Pause(VoiceId voice, bool paused);
    // Changes volume, pitch, loop and position of a playing voice in place.
    void Update(VoiceId voice, const VoiceParams& params);
    bool IsPlaying(VoiceId voice) const;
    float PlaybackTime(VoiceId voice) const; // seconds into the clip

    void SetListener(Vector3 position, Quaternion rotation);
    Vector3 listenerPosition() const { return m_ListenerPosition; }
    void SetMasterVolume(float volume); // 0..1, clamped
    float masterVolume() const { return m_MasterVolume; }
    // Holds every voice where it is (the game's pause menu); voices started
    // meanwhile wait too. Resuming leaves a voice paused on its own paused.
    void SetAllPaused(bool paused);
    bool allPaused() const { return m_AllPaused; }

    // Moves the output forward by `seconds` of game time (Loopback renders
    // that many samples; None advances the simulated voices).
    void Advance(float seconds);
    // Largest absolute sample of the last Loopback render, 0..1.
    float lastRenderedPeak() const { return m_LastPeak; }

    const std::vector<AudioPlayRecord>& playLog() const { return m_PlayLog; }
    void ClearPlayLog() { m_PlayLog.clear(); }

private:
    struct Voice;
    struct Backend;

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    void Apply(Voice& voice);
    void FallBackToNone(const char* why);
    void Bind() const;

    std::unique_ptr<Backend> m_Backend;
    std::vector<std::unique_ptr<Voice>> m_Voices;
    AudioDeviceSettings::Output m_Output;
    int m_Frequency = 44100;
    double m_PendingFrames = 0.0;
    float m_LastPeak = 0.0f;
    float m_MasterVolume = 1.0f;
    bool m_AllPaused = false;
    Vector3 m_ListenerPosition;
    VoiceId m_NextVoice = 1;
    std::vector<AudioPlayRecord> m_PlayLog;
};

} // namespace Engine
