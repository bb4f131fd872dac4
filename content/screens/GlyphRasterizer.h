#pragma once
// Draws single letters onto generated sprites with the system's DejaVu font
// through stb_truetype. Without the font file the letters are left out, with
// one warning, and the icons keep their shapes.
#include <memory>
#include <string>

#include "engine/sprites/SpriteImage.h"

namespace Emberwild::Content {

class GlyphRasterizer {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // The shared rasterizer of the default font.
    static GlyphRasterizer& Default();
    explicit GlyphRasterizer(const std::string& fontPath);
    ~GlyphRasterizer();
    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

    bool IsLoaded() const;
    // Centres the ASCII `text`, `pixelHeight` tall, on the image (its ink, not
    // its line box, so capitals sit in the middle). False when nothing was drawn.
    bool DrawCentered(Engine::SpriteImage& image, const std::string& text, float pixelHeight,
                      Engine::Color color) const;

private:
    struct Font;
    std::unique_ptr<Font> m_Font;
};

} // namespace Emberwild::Content
