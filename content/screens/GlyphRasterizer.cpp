#include "content/screens/GlyphRasterizer.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

namespace Emberwild::Content {

struct GlyphRasterizer::Font {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

GlyphRasterizer& GlyphRasterizer::Default() {
    static GlyphRasterizer rasterizer(kDefaultFont);
    return rasterizer;
}

GlyphRasterizer::GlyphRasterizer(const std::string& fontPath) {
    std::ifstream file(fontPath, std::ios::binary);
    auto font = std::make_unique<Font>();
    font->bytes.assign(std::istreambuf_iterator<char>(file), {});
    if (font->bytes.empty() || !stbtt_InitFont(&font->info, font->bytes.data(), stbtt_GetFontOffsetForIndex(font->bytes.data(), 0))) {
        Engine::Log::Warning("[GlyphRasterizer] - The font '" + fontPath + "' could not be read; icons get no letters.");
        return;
    }
    m_Font = std::move(font);
}

GlyphRasterizer::~GlyphRasterizer() = default;

bool GlyphRasterizer::IsLoaded() const { return m_Font != nullptr; }

bool GlyphRasterizer::DrawCentered(Engine::SpriteImage& image, int codepoint, float pixelHeight,
                                   Engine::Color color) const {
    if (!m_Font || pixelHeight <= 0.0f) return false;
    float scale = stbtt_ScaleForPixelHeight(&m_Font->info, pixelHeight);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* bitmap = stbtt_GetCodepointBitmap(&m_Font->info, 0, scale, codepoint, &w, &h, &xoff, &yoff);
    if (!bitmap) return false;
    int left = (image.width - w) / 2;
    int top = (image.height - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.Blend(left + x, top + y, color, bitmap[y * w + x] / 255.0f);
    stbtt_FreeBitmap(bitmap, nullptr);
    return w > 0 && h > 0;
}

} // namespace Emberwild::Content
