#pragma once
// The size of the game's drawing surface in pixels. The window sets it every
// frame; headless runs keep the default so cameras and layouts still answer.
#include "base/math/Vector2.h"

namespace Engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static Vector2 size() { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // Sizes below one pixel are raised to one, so aspect ratios stay finite.
    static void SetSize(int width, int height);

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
};

} // namespace Engine
