/*
 * Synthesises short mono creature clips from a small table of voices. CreatureClips looks up one
 * voice, then has Samples render it once per clip, each time with a slightly higher pitch scale
 * and another noise seed. Nothing varies between runs: the same arguments give the same samples.
 */
#include "content/creatures/CreatureSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Emberwild::Content {
namespace {

constexpr int kRate = 22050;

struct Voice {
    const char* kind;
    float pitchHz; // 0: noise only
    float glide;   // pitch change over the clip, as a fraction
    float seconds;
    float noise; // share of noise, 0..1
};

Voice VoiceOf(CreatureSound sound) {
    switch (sound) {
    case CreatureSound::Growl: return {"Growl", 90.0f, -0.2f, 0.9f, 0.35f};
    case CreatureSound::Scream: return {"Scream", 420.0f, 0.3f, 0.7f, 0.2f};
    case CreatureSound::Swing: return {"Swing", 0.0f, 0.0f, 0.25f, 1.0f};
    case CreatureSound::Hit: return {"Hit", 70.0f, -0.5f, 0.2f, 0.7f};
    case CreatureSound::Bleat: return {"Bleat", 600.0f, -0.15f, 0.5f, 0.05f};
    }
    return {"Growl", 90.0f, 0.0f, 0.5f, 0.3f};
}

std::vector<float> Samples(const Voice& voice, float pitchScale, unsigned seed) {
    // The count is cut to a whole number: 0.25 s at 22050 Hz is 5512.5, so 5512 samples.
    const int count = static_cast<int>(voice.seconds * kRate);
    std::vector<float> out(static_cast<std::size_t>(count));
    float phase = 0.0f, smooth = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the seed fit a float exactly and map to -1 up to just below 1.
        const float white = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        smooth += 0.2f * (white - smooth);
        // Phase is summed step by step rather than computed from t, so the wave stays continuous
        // while the pitch glides; Growl slides from 90 Hz towards 72 Hz.
        phase += 2.0f * std::numbers::pi_v<float> * voice.pitchHz * pitchScale *
                 (1.0f + voice.glide * t / voice.seconds) / kRate;
        // Rises over the first 1/30 s and falls linearly to zero at the end, so the clip does not
        // click.
        const float envelope = std::min(1.0f, t * 30.0f) * std::max(0.0f, 1.0f - t / voice.seconds);
        const float tone = voice.pitchHz > 0.0f ? std::sin(phase) + 0.4f * std::sin(3.0f * phase) : 0.0f;
        out[static_cast<std::size_t>(i)] =
            0.45f * envelope * ((1.0f - voice.noise) * tone + voice.noise * smooth * 2.0f);
    }
    return out;
}

} // namespace

std::vector<Engine::AudioClipPtr> CreatureClips(const std::string& name, CreatureSound kind, int count) {
    const Voice voice = VoiceOf(kind);
    std::vector<Engine::AudioClipPtr> clips;
    for (int n = 1; n <= count; ++n) {
        // Clip 3 gets pitch scale 1.14 and seed 21.
        const std::vector<float> samples =
            Samples(voice, 1.0f + 0.07f * static_cast<float>(n - 1), 7u * static_cast<unsigned>(n));
        clips.push_back(
            Engine::AudioClip::FromSamples(name + " " + voice.kind + " " + std::to_string(n), samples, 1, kRate));
    }
    return clips;
}

} // namespace Emberwild::Content
