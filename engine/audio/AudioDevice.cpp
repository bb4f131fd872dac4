/*
 * Plays clips through OpenAL on numbered voices and carries on silently when no sound device can
 * be used. The constructor opens real output or a loopback device that renders into memory; a
 * failure leaves no context. A voice without an OpenAL source is simulated: Advance moves its
 * clock, and IsPlaying and PlaybackTime read that instead of OpenAL. Play and Update clean up the
 * settings, and Apply passes them to the source. A pause of all voices lies over each voice's own
 * pause flag, and Bind must make this device's context current before OpenAL is called.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Engine {

struct AudioDevice::Voice {
    VoiceId id = 0;
    ALuint source = 0; // 0 when OpenAL had no source left; then the voice is simulated
    // Holding the clip keeps it alive while the voice refers to it, so its address cannot pass to
    // another clip in the buffer table.
    AudioClipPtr clip;
    VoiceParams params;
    bool playing = false;
    bool paused = false;
    double time = 0.0; // simulated position, seconds
};

// Owns the device, the context and one OpenAL buffer per clip, shared by the voices that play it.
// Its context must be current when BufferFor is called.
struct AudioDevice::Backend {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint name = 0;
    };
    // Keyed by address, which may be reused after a clip dies; the weak pointer tells whether the
    // entry still belongs to the same clip.
    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::vector<float> scratch;

    // Uploads a clip on first use and returns the stored buffer afterwards. Returns 0 when the
    // upload fails, which OpenAL takes as no buffer, so the voice stays silent.
    ALuint BufferFor(const AudioClipPtr& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end() && it->second.clip.lock() == clip) return it->second.name;
        if (it != buffers.end()) { // same address, different clip: the old one died
            alDeleteBuffers(1, &it->second.name);
            buffers.erase(it);
        }
        ALuint name = 0;
        alGenBuffers(1, &name);
        // OpenAL places only mono buffers in space; a stereo clip is heard without position or
        // distance.
        ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(name, format, clip->pcm().data(), static_cast<ALsizei>(clip->pcm().size() * sizeof(std::int16_t)),
                     clip->frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &name);
            return 0;
        }
        buffers[clip.get()] = {clip, name};
        return name;
    }

    ~Backend() {
        // Deleting buffers acts on the current context, so this one is selected first. It must be
        // released before it is destroyed, and the device can close only after its context is
        // gone.
        if (context) alcMakeContextCurrent(context);
        for (auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer.name);
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

AudioDevice::AudioDevice(const AudioDeviceSettings& settings)
    : m_Backend(std::make_unique<Backend>()), m_Output(settings.output), m_Frequency(settings.loopbackFrequency) {
    using Output = AudioDeviceSettings::Output;
    if (m_Output == Output::None) return;
    Backend& b = *m_Backend;
    if (m_Output == Output::Loopback) {
        // Loopback is an extension, so its functions are looked up at run time and may be missing.
        auto open =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        b.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !b.render) {
            FallBackToNone("loopback rendering is not supported");
            return;
        }
        b.device = open(nullptr);
        if (!b.device) {
            FallBackToNone("the loopback device could not be opened");
            return;
        }
        // Stereo float output must match the two floats per frame that Advance reserves for
        // rendering.
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                                ALC_STEREO_SOFT,
                                ALC_FORMAT_TYPE_SOFT,
                                ALC_FLOAT_SOFT,
                                ALC_FREQUENCY,
                                std::max(8000, m_Frequency),
                                0};
        b.context = alcCreateContext(b.device, attrs);
    } else {
        b.device = alcOpenDevice(nullptr);
        if (!b.device) {
            FallBackToNone("no output device could be opened");
            return;
        }
        b.context = alcCreateContext(b.device, nullptr);
    }
    if (!b.context || !alcMakeContextCurrent(b.context)) {
        FallBackToNone("no audio context could be created");
        return;
    }
    // Volume falls with distance beyond the minimum distance, and stops falling at the maximum.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

// Sources go before the backend member is destroyed, because OpenAL refuses to delete a buffer
// still attached to a source.
AudioDevice::~AudioDevice() {
    if (HasOutput()) {
        Bind();
        for (auto& voice : m_Voices)
            if (voice->source) alDeleteSources(1, &voice->source);
    }
}

// Replacing the backend closes whatever had been opened. The constructor's reference to the old
// one is then dangling, so it returns right after each call.
void AudioDevice::FallBackToNone(const char* why) {
    Log::Warning(std::string("Audio: ") + why + "; the game runs without sound");
    m_Backend = std::make_unique<Backend>();
    m_Output = AudioDeviceSettings::Output::None;
}

void AudioDevice::Bind() const {
    // OpenAL has one current context per process; a second device (another
    // world) must not receive this one's calls.
    if (m_Backend->context && alcGetCurrentContext() != m_Backend->context) alcMakeContextCurrent(m_Backend->context);
}

// Binds as well as searching, so callers can go straight on to OpenAL calls for the voice. Gives
// null for an unknown id.
AudioDevice::Voice* AudioDevice::Find(VoiceId id) {
    Bind();
    auto it = std::find_if(m_Voices.begin(), m_Voices.end(), [id](const auto& v) { return v->id == id; });
    return it == m_Voices.end() ? nullptr : it->get();
}

const AudioDevice::Voice* AudioDevice::Find(VoiceId id) const { return const_cast<AudioDevice*>(this)->Find(id); }

// Ids count up and are not handed out again after DestroyVoice, so an old id does not reach a
// newer voice.
AudioDevice::VoiceId AudioDevice::CreateVoice() {
    auto voice = std::make_unique<Voice>();
    voice->id = m_NextVoice++;
    if (HasOutput()) {
        Bind();
        // Clears any earlier error, which would otherwise be taken for a failure to create this
        // source.
        alGetError();
        alGenSources(1, &voice->source);
        if (alGetError() != AL_NO_ERROR) voice->source = 0; // out of hardware voices: simulate this one
    }
    m_Voices.push_back(std::move(voice));
    return m_Voices.back()->id;
}

void AudioDevice::DestroyVoice(VoiceId id) {
    auto it = std::find_if(m_Voices.begin(), m_Voices.end(), [id](const auto& v) { return v->id == id; });
    if (it == m_Voices.end()) return;
    Bind();
    if ((*it)->source) {
        alSourceStop((*it)->source);
        alDeleteSources(1, &(*it)->source);
    }
    m_Voices.erase(it);
}

namespace {
// Brings settings into the ranges the rest relies on, replacing NaN and infinity first because
// clamp lets NaN through. Pitch stays above zero, so playback always moves forward.
VoiceParams Sanitised(VoiceParams p) {
    auto finiteOr = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    p.volume = std::clamp(finiteOr(p.volume, 0.0f), 0.0f, 1.0f);
    p.pitch = std::clamp(finiteOr(p.pitch, 1.0f), 0.01f, 10.0f);
    p.spatialBlend = std::clamp(finiteOr(p.spatialBlend, 0.0f), 0.0f, 1.0f);
    p.minDistance = std::max(0.0f, finiteOr(p.minDistance, 1.0f));
    // Uses the minimum already corrected above: a minimum of 20 with a maximum of 5 gives 20 for
    // both.
    p.maxDistance = std::max(p.minDistance, finiteOr(p.maxDistance, 500.0f));
    return p;
}
} // namespace

void AudioDevice::Apply(Voice& v) {
    if (!v.source) return;
    const VoiceParams& p = v.params;
    // Partial blends are approximated by pulling the source towards the
    // listener: at 0 it sits on the listener and is heard unattenuated.
    Vector3 at = m_ListenerPosition + (p.position - m_ListenerPosition) * p.spatialBlend;
    alSourcef(v.source, AL_GAIN, p.volume);
    alSourcef(v.source, AL_PITCH, p.pitch);
    alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    alSource3f(v.source, AL_POSITION, at.x, at.y, -at.z);
    // The volume formula scales by this distance, so it is kept above zero even when the minimum
    // distance is 0.
    alSourcef(v.source, AL_REFERENCE_DISTANCE, std::max(0.001f, p.minDistance));
    alSourcef(v.source, AL_MAX_DISTANCE, std::max(0.001f, p.maxDistance));
}

// Restarts the voice from the beginning, dropping what it played and its own pause. An unknown
// voice or a null clip changes nothing and is not logged.
void AudioDevice::Play(VoiceId id, const AudioClipPtr& clip, const VoiceParams& params, std::string_view sourceName,
                       AudioPlayRecord::Kind kind) {
    Voice* v = Find(id);
    if (!v || !clip) return;
    v->params = Sanitised(params);
    v->clip = clip;
    v->playing = true;
    v->paused = false;
    v->time = 0.0;
    // Logged after the settings are cleaned and before the source check, so the record holds the
    // values used and includes simulated voices.
    m_PlayLog.push_back({clip->name(), std::string(sourceName), kind, v->params.volume, v->params.pitch,
                         v->params.position, v->params.spatialBlend});
    if (!v->source) return;
    // OpenAL does not let the buffer of a playing or paused source be changed, so it is stopped
    // first.
    alSourceStop(v->source);
    ALuint buffer = m_Backend->BufferFor(clip);
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(*v);
    if (!m_AllPaused) alSourcePlay(v->source); // else it starts on resume
}

void AudioDevice::Stop(VoiceId id) {
    Voice* v = Find(id);
    if (!v) return;
    v->playing = false;
    v->paused = false;
    if (v->source) alSourceStop(v->source);
}

// Acts only on a voice that has been started and not stopped.
void AudioDevice::Pause(VoiceId id, bool paused) {
    Voice* v = Find(id);
    if (!v || !v->playing) return;
    v->paused = paused;
    if (!v->source) return;
    // Resuming one voice while all are paused only clears its flag; SetAllPaused starts the source
    // later.
    if (paused || m_AllPaused)
        alSourcePause(v->source);
    else
        alSourcePlay(v->source);
}

void AudioDevice::SetAllPaused(bool paused) {
    if (paused == m_AllPaused) return;
    m_AllPaused = paused;
    Bind();
    for (auto& v : m_Voices) {
        // Voices paused on their own are skipped in both directions, so lifting the common pause
        // leaves them paused. Simulated voices need no call, as Advance checks the flag.
        if (!v->source || !v->playing || v->paused) continue;
        if (paused)
            alSourcePause(v->source);
        else
            alSourcePlay(v->source);
    }
}

void AudioDevice::Update(VoiceId id, const VoiceParams& params) {
    Voice* v = Find(id);
    if (!v) return;
    v->params = Sanitised(params);
    Apply(*v);
}

bool AudioDevice::IsPlaying(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v || !v->playing) return false;
    if (!v->source) return true; // simulated voices stop themselves in Advance
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    // A paused source still counts as playing, because its sound has not ended.
    return state == AL_PLAYING || state == AL_PAUSED;
}

// Both branches give seconds within the clip, not time since Play: pitch changes how fast they
// grow, and a loop takes them back to the start.
float AudioDevice::PlaybackTime(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v) return 0.0f;
    if (!v->source) return static_cast<float>(v->time);
    ALfloat seconds = 0.0f;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

// The position is stored even without output. Orientation goes to OpenAL as the forward vector
// followed by the up vector.
void AudioDevice::SetListener(Vector3 position, Quaternion rotation) {
    m_ListenerPosition = position;
    if (!HasOutput()) return;
    Bind();
    Vector3 forward = rotation * Vector3::Forward();
    Vector3 up = rotation * Vector3::Up();
    // OpenAL is right-handed; mirroring z keeps left and right where the player hears them.
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    const ALfloat orientation[] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
    // Voices with a partial blend are placed relative to the listener, so they must be placed
    // again whenever it moves.
    for (auto& v : m_Voices) Apply(*v);
}

// Applied as the listener's gain, so it scales all voices without touching their own volumes. NaN
// or infinity mutes.
void AudioDevice::SetMasterVolume(float volume) {
    m_MasterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (!HasOutput()) return;
    Bind();
    alListenerf(AL_GAIN, m_MasterVolume);
}

// Moves simulated voices on by game time and, in loopback mode, renders the same stretch of sound.
// Voices with a source are timed by OpenAL and skipped in the loop.
void AudioDevice::Advance(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    for (auto& v : m_Voices) {
        if (v->source || !v->playing || v->paused || m_AllPaused || !v->clip) continue;
        // A 1 s clip at pitch 2 moves 1.2 s in a 0.6 s step; looping, it goes on at 0.2, otherwise
        // it ends.
        v->time += seconds * v->params.pitch;
        double length = v->clip->length();
        if (v->time < length) continue;
        if (v->params.loop && length > 0.0)
            v->time = std::fmod(v->time, length);
        else
            v->playing = false;
    }
    if (m_Output != AudioDeviceSettings::Output::Loopback) return;
    Bind();
    // The part of a frame left over is carried to the next step, so rounding does not add up:
    // 0.016 s at 44100 Hz is 705.6 frames, which renders 705 and then 706.
    m_PendingFrames += static_cast<double>(seconds) * m_Frequency;
    auto frames = static_cast<ALCsizei>(m_PendingFrames);
    m_PendingFrames -= frames;
    if (frames <= 0) return;
    m_Backend->scratch.resize(static_cast<std::size_t>(frames) * 2);
    m_Backend->render(m_Backend->device, m_Backend->scratch.data(), frames);
    // The peak covers only the block just rendered; a step too short for a whole frame returns
    // earlier and keeps the last one.
    m_LastPeak = 0.0f;
    for (float s : m_Backend->scratch) m_LastPeak = std::max(m_LastPeak, std::fabs(s));
}

} // namespace Engine
