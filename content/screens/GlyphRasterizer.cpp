/*
 * Draws a line of text into a sprite's pixels, centred by the visible ink. DrawCentered works in
 * two passes: the first lays the glyphs out on a baseline at 0 and measures their common ink box,
 * the second renders each glyph at its stored pen position, shifted so that the box lands in the
 * middle of the image.
 */
#include "content/screens/GlyphRasterizer.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Emberwild::Content {

GlyphRasterizer& GlyphRasterizer::Default() {
    static GlyphRasterizer rasterizer(kDefaultFont);
    return rasterizer;
}

GlyphRasterizer::GlyphRasterizer(const std::string& fontPath) : m_Face(Engine::FontFace::Load(fontPath)) {}

bool GlyphRasterizer::DrawCentered(Engine::SpriteImage& image, const std::string& text, float pixelHeight,
                                   Engine::Color color) const {
    if (!m_Face || pixelHeight <= 0.0f || text.empty()) return false;
    const stbtt_fontinfo& info = m_Face->info();
    std::vector<int> codepoints = Engine::FontFace::DecodeUtf8(text);
    // Substituted before measuring, so advances and kerning belong to the characters really drawn.
    for (int& c : codepoints) c = m_Face->Drawable(c);
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    // Pen positions and the ink box of the whole text, relative to the baseline.
    struct Glyph {
        int codepoint, pen;
    };
    std::vector<Glyph> glyphs;
    // The box starts inside out, so the first glyph's edges replace all four limits.
    int pen = 0, left = 1 << 30, right = -(1 << 30), top = 1 << 30, bottom = -(1 << 30);
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        const int codepoint = codepoints[i];
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0, advance = 0, bearing = 0;
        stbtt_GetCodepointBitmapBox(&info, codepoint, scale, scale, &x0, &y0, &x1, &y1);
        stbtt_GetCodepointHMetrics(&info, codepoint, &advance, &bearing);
        glyphs.push_back({codepoint, pen});
        left = std::min(left, pen + x0), right = std::max(right, pen + x1);
        top = std::min(top, y0), bottom = std::max(bottom, y1);
        pen += static_cast<int>(std::lround(advance * scale));
        if (i + 1 < codepoints.size())
            pen += static_cast<int>(
                std::lround(stbtt_GetCodepointKernAdvance(&info, codepoint, codepoints[i + 1]) * scale));
    }
    // Text without ink, such as spaces, has a box of no height and ends here.
    if (right <= left || bottom <= top) return false;
    // With an image 64 wide and ink from 2 to 42, this gives (64 - 40) / 2 - 2 = 10; the ink then
    // starts at 12 and leaves 12 pixels on both sides.
    int originX = (image.width - (right - left)) / 2 - left;
    int originY = (image.height - (bottom - top)) / 2 - top;
    for (const Glyph& glyph : glyphs) {
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // A horizontal scale of 0 makes stb_truetype use the vertical one, matching the box
        // measured above.
        unsigned char* bitmap = stbtt_GetCodepointBitmap(&info, 0, scale, glyph.codepoint, &w, &h, &xoff, &yoff);
        if (!bitmap) continue;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.Blend(originX + glyph.pen + xoff + x, originY + yoff + y, color, bitmap[y * w + x] / 255.0f);
        stbtt_FreeBitmap(bitmap, nullptr);
    }
    return true;
}

} // namespace Emberwild::Content
