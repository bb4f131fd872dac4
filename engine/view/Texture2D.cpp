/*
 * Stores colours as four bytes per pixel and keeps a process-wide map of shared textures by id.
 * Colours are clamped and rounded on writing, so a value read back may differ slightly from the
 * one set.
 */
#include "engine/view/Texture2D.h"

#include <algorithm>
#include <map>

namespace Engine {
namespace {

// Adding 0.5 rounds to the nearest byte: 0.5 becomes 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

std::map<std::string, Texture2DPtr>& Library() {
    static std::map<std::string, Texture2DPtr> textures;
    return textures;
}

} // namespace

// The buffer size uses the clamped members, which works because the header declares them before
// pixels_.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 255) {}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4u;
    pixels_[i] = ToByte(c.r);
    pixels_[i + 1] = ToByte(c.g);
    pixels_[i + 2] = ToByte(c.b);
    pixels_[i + 3] = ToByte(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4u;
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

// An id already in use is replaced; holders of the old pointer keep the old texture.
void TextureLibrary::Register(const std::string& id, Texture2DPtr texture) { Library()[id] = std::move(texture); }

Texture2DPtr TextureLibrary::Find(const std::string& id) {
    auto it = Library().find(id);
    return it == Library().end() ? nullptr : it->second;
}

void TextureLibrary::Clear() { Library().clear(); }

} // namespace Engine
