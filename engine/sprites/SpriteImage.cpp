/*
 * Stores colors as bytes and calculates with them as floats. Writes go through SetPixel, which
 * clamps and rounds each channel, so 0.5 becomes 127.5 and is stored as 128.
 */
#include "engine/sprites/SpriteImage.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

SpriteImage::SpriteImage(int w, int h, Color fill) {
    if (w < 1 || h < 1) return;
    // Set before the loop, since SetPixel checks positions against them.
    width = w;
    height = h;
    rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(x, y, fill);
}

Color SpriteImage::GetPixel(int x, int y) const {
    if (!Contains(x, y)) return Color::Clear();
    const std::uint8_t* p =
        &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void SpriteImage::SetPixel(int x, int y, Color c) {
    if (!Contains(x, y)) return;
    std::uint8_t* p =
        &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void SpriteImage::Blend(int x, int y, Color c, float coverage) {
    if (!Contains(x, y)) return;
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    Color under = GetPixel(x, y);
    float outA = a + under.a * (1.0f - a);
    // Divides by outA because stored colors are not multiplied by their alpha: opaque red at
    // coverage 0.5 over a clear pixel gives 0.5 / 0.5 = 1, still full red, with alpha 0.5. The
    // early return above keeps outA over zero.
    auto mix = [&](float top, float bottom) { return (top * a + bottom * under.a * (1.0f - a)) / outA; };
    SetPixel(x, y, {mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), outA});
}

} // namespace Engine
