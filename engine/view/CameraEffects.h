#pragma once
// Full-screen effects of a camera, drawn by the renderer over what that
// camera sees (not over the screens drawn after it): a blur of the view
// and a colour correction. Each works while its component is enabled on
// the camera's object; gameplay switches them on and off.
#include "engine/core/Component.h"

namespace Engine {

// Softens the whole view, as a camera focused on something right in front
// of it sees the world behind.
class DepthOfField final : public Component {
public:
    float blurRadius = 6.0f; // pixels of a 1280-pixel-wide view; scales with the view's width
};

class ColorCorrectionCurves final : public Component {
public:
    float saturation = 1.0f; // 0 grey .. 1 unchanged .. >1 stronger colours
    float brightness = 1.0f; // multiplier of every channel
};

} // namespace Engine
