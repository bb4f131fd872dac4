#pragma once
// The audio module: owns the output device, follows the active listener and
// advances playback with the frame. Register it on the world
// (world.AddSystem<AudioSystem>(settings)); without it, sources are silent
// and record nothing, which is what the dedicated server wants. Tests use
// the Loopback output so that playback follows the stepped frames exactly.
#include "engine/audio/AudioDevice.h"
#include "engine/core/EngineSystem.h"

namespace Engine {

class AudioListener;

class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(const AudioDeviceSettings& settings = {});

    AudioDevice& device() { return m_Device; }
    const std::vector<AudioPlayRecord>& playLog() const { return m_Device.playLog(); }

    // 0..1 (clamped); the screen fader sets it.
    void SetMasterVolume(float volume) { m_Device.SetMasterVolume(volume); }
    float masterVolume() const { return m_Device.masterVolume(); }

    // The whole game's sound held or resumed (the pause menu). Kept for the
    // process, so a world made while paused starts paused; headless runs
    // without the module keep the flag alone.
    static void SetPaused(bool paused);
    static bool paused() { return s_Paused; }

    void Frame(float dt) override;
    void LateFrame() override;

    // The listener heard through: the most recently enabled one.
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    AudioListener* activeListener() const { return m_Listeners.empty() ? nullptr : m_Listeners.back(); }

private:
    AudioDevice m_Device;
    std::vector<AudioListener*> m_Listeners;
    bool m_WarnedManyListeners = false;
    static inline bool s_Paused = false;
};

} // namespace Engine
