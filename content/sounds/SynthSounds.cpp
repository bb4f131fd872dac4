/*
 * Makes numbered sets of surface and death sounds and single shots, and keeps each clip for the
 * life of the process. Everything goes through Cached(), which renders a clip only when its name
 * is new; surfaces and shots share Burst(), while death cries have their own loop. The name is the
 * whole cache key: asking again for a known name with another voice, pitch or length returns the
 * first clip unchanged.
 */
#include "content/sounds/SynthSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>

namespace Emberwild::Sounds {
namespace {

constexpr int kRate = 22050;

// A small deterministic noise source, seeded from the clip's name.
class Noise {
public:
    // Each byte is mixed into the state, so "Dirt Footstep 1" and "Dirt Footstep 2" get different
    // noise. The cast to an unsigned byte gives the same seed whether or not char is signed on the
    // platform.
    explicit Noise(const std::string& seed) {
        for (char c : seed) state_ = (state_ ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    std::uint32_t state_ = 2166136261u;
};

// The maker runs before this returns and isn't stored, so callers may capture their locals by
// reference.
Engine::AudioClipPtr Cached(const std::string& name, const std::function<std::vector<float>()>& make) {
    static std::map<std::string, Engine::AudioClipPtr> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::vector<float> samples = make();
    Engine::AudioClipPtr clip = Engine::AudioClip::FromSamples(name, samples, 1, kRate);
    cache[name] = clip;
    return clip;
}

// Noise through a one-pole low-pass (brightness) plus a decaying resonance.
std::vector<float> Burst(const std::string& seed, SurfaceVoice voice, float seconds, float gain) {
    Noise noise(seed);
    const int count = static_cast<int>(seconds * kRate);
    std::vector<float> out(static_cast<std::size_t>(count));
    // Maps brightness 0..1 to 0.05..0.95. The floor matters: with a factor of 0 the filter would
    // never move and the noise would be silent.
    const float smoothing = 0.05f + 0.9f * voice.brightness;
    float low = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // After ringSeconds the level is down to about 37%. The lower bound of 0.01 keeps a ring
        // of zero from dividing by zero, and the second factor is a 2.5 ms fade-in against clicks.
        const float envelope = std::exp(-t / std::max(voice.ringSeconds, 0.01f)) * std::min(1.0f, t * 400.0f);
        low += smoothing * (noise.Next() - low);
        float s = low;
        if (voice.resonanceHz > 0.0f)
            s = 0.6f * s + 0.4f * std::sin(2.0f * std::numbers::pi_v<float> * voice.resonanceHz * t);
        out[static_cast<std::size_t>(i)] = gain * envelope * s;
    }
    return out;
}

} // namespace

std::vector<Engine::AudioClipPtr> SurfaceClips(const std::string& surface, const std::string& kind, int count,
                                               SurfaceVoice voice) {
    std::vector<Engine::AudioClipPtr> clips;
    // Steps and jumps are kept short; any other kind gets twice the time and a little more.
    const float seconds = kind == "Footstep" || kind == "Jump" ? 0.12f : 0.25f;
    for (int n = 1; n <= count; ++n) {
        const std::string name = surface + " " + kind + " " + std::to_string(n);
        SurfaceVoice varied = voice;
        // Each further clip rings 6% of the base higher: 900, 954, 1008 Hz. A surface without
        // resonance stays at 0, and its clips differ only in their noise.
        varied.resonanceHz *= 1.0f + 0.06f * static_cast<float>(n - 1);
        clips.push_back(Cached(name, [&] { return Burst(name, varied, seconds, 0.8f); }));
    }
    return clips;
}

std::vector<Engine::AudioClipPtr> DeathClips(const std::string& name, int count, float pitchHz) {
    std::vector<Engine::AudioClipPtr> clips;
    for (int n = 1; n <= count; ++n) {
        const std::string clipName = name + " Death " + std::to_string(n);
        // The same idea with 8% steps: a base of 200 Hz gives 200, 216 and 232 Hz.
        const float start = pitchHz * (1.0f + 0.08f * static_cast<float>(n - 1));
        clips.push_back(Cached(clipName, [start] {
            // Multiplying before dividing keeps the integer result exact: 13230 samples, or 0.6 s.
            const int samples = kRate * 6 / 10;
            std::vector<float> out(static_cast<std::size_t>(samples));
            float phase = 0.0f;
            for (int i = 0; i < samples; ++i) {
                const float t = static_cast<float>(i) / kRate;
                // The pitch slides down in a straight line to about 70% of its start by the end of
                // the clip. Adding to the phase keeps the wave smooth on the way.
                phase += 2.0f * std::numbers::pi_v<float> * start * (1.0f - 0.5f * t) / kRate;
                const float envelope = std::min(1.0f, t * 20.0f) * std::exp(-t * 3.0f);
                out[static_cast<std::size_t>(i)] = 0.5f * envelope * (std::sin(phase) + 0.3f * std::sin(2.0f * phase));
            }
            return out;
        }));
    }
    return clips;
}

Engine::AudioClipPtr Shot(const std::string& name, float seconds, float brightness) {
    // No resonance, and a ring of 30% of the length, so the burst has faded to about 4% when the
    // clip ends, however long it is.
    return Cached(name, [&] { return Burst(name, {brightness, 0.0f, seconds * 0.3f}, seconds, 1.0f); });
}

} // namespace Emberwild::Sounds
