/*
 * Computes the two ambience loops sample by sample and asks the engine for the lamp's tones. Each
 * loop starts as 8 s of silence (176400 mono samples), and the Add functions sum their layer into
 * it, so layers can be added in any order. Fixed seeds make the result the same on every run. The
 * finished clips sit in function statics, so the first call pays for the work and later calls
 * return the same pointer.
 */
#include "content/sounds/AmbienceSounds.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace Emberwild::Sounds {
namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 6.2831853f;

// Deterministic white noise.
struct Noise {
    std::uint32_t state;
    float Next() {
        // The unsigned product wraps by design. Dropping the low 8 bits, the least random ones of
        // such a generator, leaves 24 bits; divided by 2^23 they span 0 to 2, and minus 1 gives -1
        // up to just under 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// Low wind: filtered noise whose loudness swells slowly, periodic over the clip.
void AddWind(std::vector<float>& out, float level, std::uint32_t seed) {
    Noise noise{seed};
    float low = 0.0f;
    const float n = static_cast<float>(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Moving 2% of the way to each new value is a low-pass at roughly 70 Hz. It also shrinks
        // the signal a lot, which the factor 4 below makes up for.
        low += 0.02f * (noise.Next() - low);
        // Exactly two swells fit the clip, between 0.2 and 1.0, so the loudness at the end meets
        // the loudness at the start.
        const float swell = 0.6f + 0.4f * std::sin(kTwoPi * 2.0f * static_cast<float>(i) / n);
        out[i] += low * level * swell * 4.0f;
    }
}

// Chirps: short falling whistles at fixed places, each wholly inside the clip.
void AddChirps(std::vector<float>& out, float startHz, float endHz, float seconds, float level, int count,
               std::uint32_t seed) {
    Noise place{seed};
    const int length = static_cast<int>(seconds * kRate);
    for (int c = 0; c < count; ++c) {
        // The random value is mapped to 0..1 and scaled by the room left over. With 176400 samples
        // and a chirp of 2646, the start is at most 173753 and the last write lands at 176398. The
        // buffer must be longer than a chirp, because this subtraction is unsigned.
        const int start = static_cast<int>((0.5f + 0.5f * place.Next()) * static_cast<float>(out.size() - length - 1));
        float phase = 0.0f;
        for (int i = 0; i < length; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(length);
            // The phase is summed step by step because the pitch changes; the sine of frequency
            // times time would sweep too far. The half-sine factor below starts and ends each
            // chirp at zero, so it doesn't click.
            phase += kTwoPi * (startHz + (endHz - startHz) * f) / kRate;
            out[static_cast<std::size_t>(start + i)] += std::sin(phase) * std::sin(3.14159f * f) * level;
        }
    }
}

// Crickets: a 4.5 kHz tone pulsed in trains.
void AddCrickets(std::vector<float>& out, float level) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // 30 pulses a second, each on for half its time, are let through for the first 0.45 s of
        // every second. In 8 s that makes 240 pulses, 8 trains and 36000 tone cycles, all whole
        // numbers, so the pattern meets itself when the clip loops.
        const float pulse = std::fmod(t * 30.0f, 1.0f) < 0.5f ? 1.0f : 0.0f;
        const float train = std::fmod(t, 1.0f) < 0.45f ? 1.0f : 0.0f;
        out[i] += std::sin(kTwoPi * 4500.0f * t) * pulse * train * level;
    }
}

Engine::AudioClipPtr Make(const char* name, const std::vector<float>& samples) {
    return Engine::AudioClip::FromSamples(name, samples, 1, kRate);
}

} // namespace

Engine::AudioClipPtr DayAmbience() {
    static const Engine::AudioClipPtr clip = [] {
        std::vector<float> samples(static_cast<std::size_t>(8 * kRate), 0.0f);
        AddWind(samples, 0.25f, 11);
        AddChirps(samples, 3200.0f, 2400.0f, 0.12f, 0.18f, 9, 5);
        // Here the end pitch is above the start, so these four whistles rise.
        AddChirps(samples, 2000.0f, 2600.0f, 0.2f, 0.12f, 4, 9);
        return Make("Day Ambience", samples);
    }();
    return clip;
}

Engine::AudioClipPtr NightAmbience() {
    static const Engine::AudioClipPtr clip = [] {
        std::vector<float> samples(static_cast<std::size_t>(8 * kRate), 0.0f);
        AddWind(samples, 0.15f, 23);
        AddCrickets(samples, 0.06f);
        return Make("Night Ambience", samples);
    }();
    return clip;
}

Engine::AudioClipPtr SwitchClick(int variant) {
    static const Engine::AudioClipPtr clips[2] = {Engine::AudioClip::Tone("Lamp Click 1", 1800.0f, 0.03f),
                                                  Engine::AudioClip::Tone("Lamp Click 2", 1400.0f, 0.035f)};
    // Any value but 0 picks the second clip, so the index can't leave the array.
    return clips[variant == 0 ? 0 : 1];
}

} // namespace Emberwild::Sounds
