#pragma once
// Clips by the asset path data names them with ("Sounds/Eat"): content
// registers the clips it makes or loads, and a sound named in item data is
// looked up here when it plays. One process-wide table, filled on the main
// thread, like the sprite library.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

class AudioClipLibrary {
public:
    // Replaces what was registered under `path`; an empty path or a null clip is refused with a warning.
    static void Register(std::string path, AudioClipPtr clip);
    // Null when nothing is registered under `path`.
    static AudioClipPtr Find(std::string_view path);
    static void Unregister(std::string_view path);
    static std::vector<std::string> Paths();
};

} // namespace Engine
