/*
 * Builds 16-bit sound clips from float samples, a generated sine tone or WAV data. Tone ends in
 * FromSamples, and LoadWav reads the whole file and passes it to ParseWav, so each kind of input
 * is checked in one place. Bad input gives a null pointer and a warning instead of an exception.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/WavReader.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace Engine {

// Checks nothing itself: a direct caller must pass nonzero channels and frequency, since the
// length functions divide by them.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : m_Name(std::move(name)), m_Samples(std::move(samples)), m_Channels(channels), m_Frequency(frequency) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> samples, int channels,
                                                  int frequency) {
    // The channel test comes first, so the remainder is never taken with zero channels. Five
    // samples in stereo would leave half a frame and are refused.
    if ((channels != 1 && channels != 2) || frequency <= 0 || samples.empty() || samples.size() % channels != 0) {
        Log::Warning("AudioClip '" + name + "': needs 1 or 2 channels, a positive frequency and whole frames");
        return nullptr;
    }
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float v) {
        // NaN passes through clamp unchanged, so it is turned into silence first. Scaling by 32767
        // keeps both ends in range: 1 gives 32767, -1 gives -32767 and 0.5 gives 16384.
        if (!std::isfinite(v)) v = 0.0f;
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    });
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float hz, float seconds, int frequency, float amplitude) {
    // 0.1 s at 22050 Hz gives 2205 frames. Zero or negative time still gives one frame, since
    // FromSamples refuses an empty clip.
    int frames = std::max(1, static_cast<int>(std::lround(seconds * static_cast<float>(frequency))));
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[i] =
            amplitude * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / static_cast<float>(frequency));
    return FromSamples(std::move(name), samples, 1, frequency);
}

std::shared_ptr<AudioClip> AudioClip::ParseWav(std::string name, std::span<const std::uint8_t> bytes) {
    WavData data;
    std::string error;
    if (!WavReader::Decode(bytes, data, error)) {
        Log::Warning("AudioClip '" + name + "' rejected: " + error);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(data.samples), data.channels, data.frequency);
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Warning("AudioClip: cannot open '" + path + "'");
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ParseWav(path, bytes);
}

} // namespace Engine
