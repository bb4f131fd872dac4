#pragma once
// Pixels made by code at run time (generated item icons): 8-bit RGBA, rows
// from the top, so a renderer uploads `rgba` as it is.
#include <cstdint>
#include <vector>

#include "base/math/Color.h"

namespace Engine {

struct SpriteImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes

    SpriteImage() = default;
    // Filled with `fill`; sizes below 1 make an empty image.
    SpriteImage(int width, int height, Color fill = Color::Clear());

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Black and clear outside the image.
    Color GetPixel(int x, int y) const;
    // Outside the image nothing happens.
    void SetPixel(int x, int y, Color color);
    // Lays `color` over the pixel with its alpha times `coverage` (0..1).
    void Blend(int x, int y, Color color, float coverage = 1.0f);
};

} // namespace Engine
