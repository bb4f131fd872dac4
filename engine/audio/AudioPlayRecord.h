#pragma once
// One entry of the play log: what was started, by whom, and how it sounded.
#include "base/math/Vector3.h"

#include <string>

namespace Engine {

struct AudioPlayRecord {
    enum class Kind { Play, OneShot, AtPoint };
    std::string clip;   // clip name
    std::string source; // name of the playing object (empty when unnamed)
    Kind kind = Kind::Play;
    float volume = 1.0f; // after clamping, before the master volume
    float pitch = 1.0f;
    Vector3 position;
    float spatialBlend = 0.0f;
};

} // namespace Engine
