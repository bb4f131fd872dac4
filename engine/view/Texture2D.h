#pragma once
// A texture made by code: RGBA8 pixels, rows bottom to top. Textures are
// shared by name through the TextureLibrary; `version` grows on every change
// so the renderer knows when to upload again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/math/Color.h"

namespace Engine {

class Texture2D {
public:
    // Sizes below 1 become 1; the texture starts white.
    Texture2D(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    unsigned version() const { return version_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Out-of-range pixels are ignored on write and read as clear.
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;
    // Marks the pixels changed (SetPixel does not, so a fill costs one upload).
    void Apply() { ++version_; }

private:
    int width_, height_;
    unsigned version_ = 1;
    std::vector<std::uint8_t> pixels_;
};

using Texture2DPtr = std::shared_ptr<Texture2D>;

class TextureLibrary {
public:
    static void Register(const std::string& id, Texture2DPtr texture);
    static Texture2DPtr Find(const std::string& id); // null when unknown
    static void Clear();
};

} // namespace Engine
