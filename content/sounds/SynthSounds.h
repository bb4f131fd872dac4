#pragma once
// Sounds made by code: short noise bursts shaped like the thing they stand
// for. The same name always gives the same samples, and clips are made once.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Emberwild::Sounds {

// How a surface sounds: the brightness of its noise (0 dull .. 1 bright), a
// resonance in Hz (0: none) and how long a touch rings.
struct SurfaceVoice {
    float brightness = 0.5f;
    float resonanceHz = 0.0f;
    float ringSeconds = 0.08f;
};

// `count` clips named "<surface> <kind> <n>" (n from 1), e.g. "Dirt Footstep 2".
std::vector<Engine::AudioClipPtr> SurfaceClips(const std::string& surface, const std::string& kind, int count,
                                               SurfaceVoice voice);
// `count` clips named "<name> Death <n>": a falling cry.
std::vector<Engine::AudioClipPtr> DeathClips(const std::string& name, int count, float pitchHz);
// One clip: a sharp report (guns, bows) named `name`.
Engine::AudioClipPtr Shot(const std::string& name, float seconds, float brightness);

} // namespace Emberwild::Sounds
