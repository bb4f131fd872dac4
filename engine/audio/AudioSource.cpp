/*
 * Turns the component's settings into voices on the world's audio device. The main voice is
 * created by the first Play and then reused, while a one-shot gets a voice of its own that is
 * destroyed once it has ended. The setters here store their value and push it to the voices at
 * once, and LateUpdate pushes again so that sound follows a moving object. The device is looked up
 * on each call, and without one no voice is touched.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// The finite check comes first because std::clamp would hand a NaN straight through.
float Clamp01OrZero(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
} // namespace

// Voice ids stay behind because two sources holding the same id would stop and destroy each
// other's sound. The played-on-awake flag also starts fresh, so a copy can play on its own first
// enable.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      playOnAwake(o.playOnAwake),
      m_Clip(o.m_Clip),
      m_Volume(o.m_Volume),
      m_Pitch(o.m_Pitch),
      m_SpatialBlend(o.m_SpatialBlend),
      m_MinDistance(o.m_MinDistance),
      m_MaxDistance(o.m_MaxDistance),
      m_Loop(o.m_Loop),
      m_Mute(o.m_Mute) {}

AudioDevice* AudioSource::Device() const {
    AudioSystem* audio = World::Get<AudioSystem>();
    return audio ? &audio->device() : nullptr;
}

// Loop is false here because one-shots use the result as it is; callers add m_Loop for the main
// voice. Mute sends volume 0 instead of stopping, so playback moves on and unmuting is heard
// mid-clip. Volume 0.5 with scale 0.5 gives 0.25.
VoiceParams AudioSource::Params(float volumeScale) const {
    return {.volume = m_Mute ? 0.0f : m_Volume * Clamp01OrZero(volumeScale),
            .pitch = m_Pitch,
            .loop = false,
            .position = transform().position(),
            .spatialBlend = m_SpatialBlend,
            .minDistance = m_MinDistance,
            .maxDistance = m_MaxDistance};
}

void AudioSource::PushParams() {
    AudioDevice* device = Device();
    if (!device) return;
    if (m_Voice) {
        VoiceParams p = Params(1.0f);
        p.loop = m_Loop;
        device->Update(m_Voice, p);
    }
    // Each one-shot keeps the scale it was started with, so a later change of the source's volume
    // still reaches it in proportion.
    for (const OneShot& shot : m_OneShots) device->Update(shot.voice, Params(shot.volumeScale));
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + gameObject().name() + "' cannot play: it is disabled or inactive");
        return;
    }
    if (!m_Clip) {
        Log::Warning("AudioSource on '" + gameObject().name() + "' has no clip to play");
        return;
    }
    AudioDevice* device = Device();
    if (!device) return;
    if (!m_Voice) m_Voice = device->CreateVoice();
    VoiceParams p = Params(1.0f);
    p.loop = m_Loop;
    device->Play(m_Voice, m_Clip, p, gameObject().name(),
                 m_DestroyWhenDone ? AudioPlayRecord::Kind::AtPoint : AudioPlayRecord::Kind::Play);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("PlayOneShot on '" + gameObject().name() + "' was called with no clip");
        return;
    }
    AudioDevice* device = Device();
    if (!device || !isActiveAndEnabled()) return;
    // The scale is stored already clamped, since PushParams reuses it for as long as the one-shot
    // lives.
    OneShot shot{device->CreateVoice(), Clamp01OrZero(volumeScale)};
    device->Play(shot.voice, clip, Params(shot.volumeScale), gameObject().name(), AudioPlayRecord::Kind::OneShot);
    m_OneShots.push_back(shot);
}

void AudioSource::Stop() {
    AudioDevice* device = Device();
    if (!device) return;
    // The main voice is only stopped and keeps its id for the next Play, whereas one-shot voices
    // are never reused and go back to the device.
    if (m_Voice) device->Stop(m_Voice);
    for (const OneShot& shot : m_OneShots) device->DestroyVoice(shot.voice);
    m_OneShots.clear();
}

void AudioSource::Pause() {
    // Only the main voice is held; one-shots play on.
    if (AudioDevice* device = Device(); device && m_Voice) device->Pause(m_Voice, true);
}

void AudioSource::UnPause() {
    if (AudioDevice* device = Device(); device && m_Voice) device->Pause(m_Voice, false);
}

bool AudioSource::isPlaying() const {
    AudioDevice* device = Device();
    if (!device) return false;
    if (m_Voice && device->IsPlaying(m_Voice)) return true;
    return std::any_of(m_OneShots.begin(), m_OneShots.end(),
                       [&](const OneShot& s) { return device->IsPlaying(s.voice); });
}

float AudioSource::time() const {
    AudioDevice* device = Device();
    return device && m_Voice ? device->PlaybackTime(m_Voice) : 0.0f;
}

void AudioSource::SetVolume(float v) {
    m_Volume = Clamp01OrZero(v);
    PushParams();
}
void AudioSource::SetPitch(float p) {
    m_Pitch = std::isfinite(p) ? std::clamp(p, 0.01f, 10.0f) : 1.0f;
    PushParams();
}
void AudioSource::SetLoop(bool loop) {
    m_Loop = loop;
    PushParams();
}
void AudioSource::SetSpatialBlend(float b) {
    m_SpatialBlend = Clamp01OrZero(b);
    PushParams();
}
void AudioSource::SetMinDistance(float m) {
    m_MinDistance = std::isfinite(m) ? std::max(0.0f, m) : 1.0f;
    PushParams();
}
void AudioSource::SetMaxDistance(float m) {
    // The maximum is kept from falling below the current minimum: with a minimum of 10, asking for
    // 5 stores 10.
    m_MaxDistance = std::isfinite(m) ? std::max(m_MinDistance, m) : 500.0f;
    PushParams();
}
void AudioSource::SetMute(bool mute) {
    m_Mute = mute;
    PushParams();
}

void AudioSource::OnEnable() {
    // The flag is set only when there is a clip, so a source enabled without one can still play on
    // a later enable.
    if (playOnAwake && !m_PlayedOnAwake && m_Clip) {
        m_PlayedOnAwake = true;
        Play();
    }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
    AudioDevice* device = Device();
    if (!device) return;
    // Finished one-shots give their voice back; the rest follow the object.
    std::erase_if(m_OneShots, [&](const OneShot& s) {
        if (device->IsPlaying(s.voice)) return false;
        device->DestroyVoice(s.voice);
        return true;
    });
    // Must follow the clean-up above, so that no destroyed voice is updated.
    PushParams();
    if (m_DestroyWhenDone && !isPlaying()) Object::Destroy(&gameObject());
}

void AudioSource::ReleaseVoices() {
    AudioDevice* device = Device();
    if (!device) return;
    if (m_Voice) device->DestroyVoice(m_Voice);
    for (const OneShot& shot : m_OneShots) device->DestroyVoice(shot.voice);
    // Clearing the id makes a second call harmless and lets a later Play create a new voice.
    m_Voice = 0;
    m_OneShots.clear();
}

void AudioSource::OnDestroy() { ReleaseVoices(); }

AudioSource* AudioSource::PlayClipAtPoint(const AudioClipPtr& clip, Vector3 position, float volume) {
    if (!clip) {
        Log::Warning("PlayClipAtPoint was called with no clip");
        return nullptr;
    }
    GameObject* object = GameObject::Create("One shot audio");
    object->transform().SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    // Set before Play, which picks the AtPoint log kind from this flag; LateUpdate later uses it
    // to destroy the object.
    source->m_DestroyWhenDone = true;
    source->m_Clip = clip;
    source->m_SpatialBlend = 1.0f;
    source->SetVolume(volume);
    source->Play();
    return source;
}

} // namespace Engine
