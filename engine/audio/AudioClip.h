#pragma once
// Immutable PCM sound data. Samples are 16-bit signed, interleaved by channel,
// which is what every OpenAL implementation accepts without extensions.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
    // Builds a clip from samples in -1..1 (values outside are clamped).
    // channels: 1 or 2; frequency in Hz (> 0). Returns null for bad arguments.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::span<const float> samples, int channels,
                                                  int frequency);
    // A sine tone, handy for generated feedback sounds.
    static std::shared_ptr<AudioClip> Tone(std::string name, float hz, float seconds, int frequency = 22050,
                                           float amplitude = 0.5f);
    // Parses a RIFF/WAVE file (PCM 8/16-bit, 32-bit float). A malformed file
    // gives null and one warning naming the file and the fault.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    static std::shared_ptr<AudioClip> ParseWav(std::string name, std::span<const std::uint8_t> bytes);

    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);

    const std::string& name() const { return m_Name; }
    int channels() const { return m_Channels; }
    int frequency() const { return m_Frequency; }
    int sampleCount() const { return static_cast<int>(m_Samples.size()) / m_Channels; } // frames per channel
    float length() const { return static_cast<float>(sampleCount()) / static_cast<float>(m_Frequency); } // seconds
    const std::vector<std::int16_t>& pcm() const { return m_Samples; }

private:
    std::string m_Name;
    std::vector<std::int16_t> m_Samples;
    int m_Channels;
    int m_Frequency;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace Engine
