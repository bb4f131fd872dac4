#pragma once
// The ears of the scene, normally on the camera. With several enabled the
// most recently enabled one is heard (a warning is logged once).
#include "engine/core/Component.h"

namespace Engine {

class AudioListener final : public Component {
public:
    // Master volume of the current world's audio, 0..1.
    static void SetVolume(float volume);
    static float volume();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
