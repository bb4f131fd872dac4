#pragma once
// A sound emitter on a scene object. Play() plays `clip` on the source's own
// voice (restarting it); PlayOneShot() layers extra clips on voices of their
// own that overlap each other and the main one, all sharing the source's
// pitch, position and spatial settings. Volumes and blends are clamped to
// 0..1. Disabling the source stops everything it plays.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <vector>

namespace Engine {

class AudioSource final : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o); // copies settings, not what is playing

    // A temporary object at `position` that plays `clip` fully positioned
    // and is destroyed once the clip has ended. Returns its source.
    static AudioSource* PlayClipAtPoint(const AudioClipPtr& clip, Vector3 position, float volume = 1.0f);

    void Play();
    void Stop(); // the main voice and every one-shot
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    bool isPlaying() const; // the main clip or any one-shot is audible
    float time() const;     // seconds into the main clip

    const AudioClipPtr& clip() const { return m_Clip; }
    void SetClip(AudioClipPtr clip) { m_Clip = std::move(clip); }
    float volume() const { return m_Volume; }
    void SetVolume(float v);
    float pitch() const { return m_Pitch; }
    void SetPitch(float p);
    bool loop() const { return m_Loop; }
    void SetLoop(bool loop);
    float spatialBlend() const { return m_SpatialBlend; }
    void SetSpatialBlend(float blend);
    float minDistance() const { return m_MinDistance; }
    void SetMinDistance(float metres);
    float maxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float metres);
    bool mute() const { return m_Mute; }
    void SetMute(bool mute);
    bool playOnAwake = false; // plays `clip` when the source is enabled the first time

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct OneShot {
        AudioDevice::VoiceId voice;
        float volumeScale;
    };
    AudioDevice* Device() const;
    VoiceParams Params(float volumeScale) const;
    void PushParams();
    void ReleaseVoices();

    AudioClipPtr m_Clip;
    float m_Volume = 1.0f, m_Pitch = 1.0f, m_SpatialBlend = 0.0f;
    float m_MinDistance = 1.0f, m_MaxDistance = 500.0f;
    bool m_Loop = false, m_Mute = false;
    bool m_PlayedOnAwake = false;
    bool m_DestroyWhenDone = false;
    AudioDevice::VoiceId m_Voice = 0;
    std::vector<OneShot> m_OneShots;
};

} // namespace Engine
