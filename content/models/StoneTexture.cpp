/*
 * Computes a grey stone texture from integer hashes and registers it under a fixed id. Make adds
 * fine per-texel grain to soft blotches, and StoneTexture runs it once, on first use. The pattern
 * is the same on every run because it depends only on coordinates and fixed salts.
 */
#include "content/models/StoneTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/view/Texture2D.h"

using namespace Engine;

namespace Emberwild::Models {
namespace {

float Hash(int x, int y, std::uint32_t salt) {
    // Unsigned, so the products wrap instead of overflowing.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + salt;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Smooth noise that tiles every `period` texels, so the texture repeats without a seam.
float Blotch(int x, int y, int period) {
    const int cells = kStoneTextureSize / period;
    const float fx = static_cast<float>(x) / static_cast<float>(period);
    const float fy = static_cast<float>(y) / static_cast<float>(period);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    // Wrapping the corner index is what joins the edges: with period 32 there are 8 cells, so at x
    // = 255 the right corner is 8 % 8 = 0, the one the texture starts with. The period must divide
    // the texture size evenly.
    const auto corner = [&](int cx, int cy) { return Hash(cx % cells, cy % cells, 17u); };
    // Eases the blend so the slope is zero at cell corners and no grid lines show.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float top = corner(x0, y0) + (corner(x0 + 1, y0) - corner(x0, y0)) * sx;
    const float bottom = corner(x0, y0 + 1) + (corner(x0 + 1, y0 + 1) - corner(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

Texture2DPtr Make() {
    auto texture = std::make_shared<Texture2D>(kStoneTextureSize, kStoneTextureSize);
    for (int y = 0; y < kStoneTextureSize; ++y)
        for (int x = 0; x < kStoneTextureSize; ++x) {
            const float grain = Hash(x, y, 5u);
            // About 8 percent of the texels become bright specks and 8 percent dark ones; the rest
            // vary by at most 0.21 either way.
            const float speck = grain > 0.92f ? 0.45f : (grain < 0.08f ? -0.35f : (grain - 0.5f) * 0.5f);
            const float shade = std::clamp(0.55f + 0.4f * Blotch(x, y, 32) + speck, 0.15f, 1.2f);
            texture->SetPixel(x, y, {shade, shade * 0.98f, shade * 0.94f, 1.0f});
        }
    texture->Apply();
    return texture;
}

} // namespace

const std::string& StoneTexture() {
    static const std::string id = [] {
        TextureLibrary::Register(kStoneTexture, Make());
        return std::string(kStoneTexture);
    }();
    return id;
}

} // namespace Emberwild::Models
