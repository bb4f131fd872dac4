/*
 * Renders short item sounds from small tables of voices and files them in the clip library.
 * Synthesize() turns a list of voices into one mono clip, and the clip functions only supply the
 * numbers. RegisterGameSounds() is what makes the clips findable by name. The clip functions keep
 * no cache: each call renders again and returns new clips, not the ones in the library.
 */
#include "content/sounds/GameSounds.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/audio/AudioClipLibrary.h"

namespace Emberwild::Content::Sounds {
namespace {

constexpr int kRate = 22050;

// A tone, a noise share and a decay shape each sound; the noise is seeded so a clip is the same every run.
struct Voice {
    // Zero silences the tone but doesn't turn the noise up, so a pure noise voice also sets noise
    // to 1; at 0.5 it would play at half strength.
    float hz = 0;    // 0: noise only
    float noise = 0; // share of noise, 0..1
    float seconds = 0.1f;
    // The level follows exp(-decay * t): at 20 it is down to about 14% after 0.1 s.
    float decay = 20; // per second
    // Negative values fall: 520 Hz with -600 over 0.3 s ends near 340 Hz.
    float sweep = 0;  // hz per second
    std::uint32_t seed = 1;
};

// Voices play one after another, not on top of each other, and the gap follows each of them, the
// last included. "Eat" is three times 0.07 s plus 0.09 s, so 0.48 s in all.
Engine::AudioClipPtr Synthesize(const std::string& name, std::initializer_list<Voice> voices, float gap = 0.0f) {
    std::vector<float> samples;
    for (const Voice& v : voices) {
        // Noise, phase and filter start afresh for each voice, so changing one voice leaves the
        // samples of the others as they were.
        std::uint32_t state = v.seed;
        float phase = 0, smoothed = 0;
        const int count = static_cast<int>(v.seconds * kRate);
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / kRate;
            state = state * 1664525u + 1013904223u;
            const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
            smoothed += (white - smoothed) * 0.35f; // a soft low-pass keeps the noise from hissing
            // Summing the phase keeps the wave unbroken while the sweep changes its pitch.
            phase += 2.0f * std::numbers::pi_v<float> * (v.hz + v.sweep * t) / kRate;
            const float tone = v.hz > 0 ? std::sin(phase) : 0.0f;
            // The level climbs from zero over the first 2.5 ms, about 55 samples, so the voice
            // doesn't open with a click.
            const float attack = std::min(1.0f, t * 400.0f);
            // The shares of tone and noise add up to 1 and both stay within -1..1, so with a noise
            // share of 0..1 and a decay that isn't negative no sample exceeds 0.6.
            samples.push_back(0.6f * attack * std::exp(-v.decay * t) * ((1 - v.noise) * tone + v.noise * smoothed));
        }
        samples.insert(samples.end(), static_cast<std::size_t>(gap * kRate), 0.0f);
    }
    return Engine::AudioClip::FromSamples(name, samples, 1, kRate);
}

} // namespace

std::vector<Engine::AudioClipPtr> EquipClips() {
    return {Synthesize("Equip 1", {{.hz = 0, .noise = 1, .seconds = 0.18f, .decay = 18, .seed = 11}}),
            Synthesize("Equip 2", {{.hz = 900, .noise = 0.7f, .seconds = 0.16f, .decay = 24, .seed = 12}}),
            Synthesize("Equip 3", {{.noise = 1, .seconds = 0.08f, .decay = 30, .seed = 13},
                                   {.hz = 1200, .noise = 0.5f, .seconds = 0.1f, .decay = 35, .seed = 14}})};
}

std::vector<Engine::AudioClipPtr> DismantleClips() {
    return {Synthesize("Dismantle 1", {{.hz = 420, .noise = 0.4f, .seconds = 0.12f, .decay = 25, .seed = 21},
                                       {.hz = 300, .noise = 0.6f, .seconds = 0.2f, .decay = 15, .seed = 22}}),
            Synthesize("Dismantle 2",
                       {{.hz = 520, .noise = 0.5f, .seconds = 0.3f, .decay = 12, .sweep = -600, .seed = 23}}),
            Synthesize("Dismantle 3",
                       {{.noise = 1, .seconds = 0.1f, .decay = 20, .seed = 24},
                        {.hz = 360, .noise = 0.3f, .seconds = 0.15f, .decay = 22, .seed = 25}},
                       0.03f)};
}

// The pitch drops from 120 to about 80 Hz over the 0.2 s.
Engine::AudioClipPtr ItemDropClip() {
    return Synthesize("Item Drop",
                      {{.hz = 120, .noise = 0.5f, .seconds = 0.2f, .decay = 22, .sweep = -200, .seed = 31}});
}

void RegisterGameSounds() {
    // This one name stands for the whole set: once it is found, nothing below is rendered or
    // registered. A sound added to this function therefore needs no check of its own.
    if (Engine::AudioClipLibrary::Find("Sounds/Eat")) return;
    // These clips are filed under their own names, such as "Equip 1". The consume sounds further
    // down are filed under a path instead, while the clip itself has a shorter name: "Sounds/Eat"
    // holds the clip "Eat".
    for (const auto& clips : {EquipClips(), DismantleClips()})
        for (const Engine::AudioClipPtr& clip : clips) Engine::AudioClipLibrary::Register(clip->name(), clip);
    Engine::AudioClipLibrary::Register("Item Drop", ItemDropClip());
    // Three bites, two gulps, a tearing strip.
    Engine::AudioClipLibrary::Register("Sounds/Eat",
                                       Synthesize("Eat",
                                                  {{.noise = 1, .seconds = 0.07f, .decay = 30, .seed = 41},
                                                   {.noise = 1, .seconds = 0.07f, .decay = 30, .seed = 42},
                                                   {.noise = 1, .seconds = 0.07f, .decay = 30, .seed = 43}},
                                                  0.09f));
    // Each gulp rises by 70 Hz (500 Hz per second for 0.14 s), the first from 260 to about 330 Hz.
    Engine::AudioClipLibrary::Register(
        "Sounds/Drink",
        Synthesize("Drink",
                   {{.hz = 260, .noise = 0.2f, .seconds = 0.14f, .decay = 14, .sweep = 500, .seed = 51},
                    {.hz = 240, .noise = 0.2f, .seconds = 0.14f, .decay = 14, .sweep = 500, .seed = 52}},
                   0.12f));
    Engine::AudioClipLibrary::Register(
        "Sounds/Bandage", Synthesize("Bandage", {{.hz = 0, .noise = 1, .seconds = 0.35f, .decay = 6, .seed = 61}}));
}

} // namespace Emberwild::Content::Sounds
