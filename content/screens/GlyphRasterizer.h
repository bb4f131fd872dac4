#pragma once
// Draws letters onto generated sprites with the system's DejaVu font through
// stb_truetype, from the same loaded face as the window's text. Without the
// font file the letters are left out, with one error, and the icons keep
// their shapes.
#include <memory>
#include <string>

#include "engine/sprites/SpriteImage.h"
#include "engine/text/FontFace.h"

namespace Emberwild::Content {

class GlyphRasterizer {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // The shared rasterizer of the default font.
    static GlyphRasterizer& Default();
    explicit GlyphRasterizer(const std::string& fontPath);

    bool IsLoaded() const { return m_Face != nullptr; }
    // Centres the UTF-8 `text`, `pixelHeight` tall, on the image (its ink, not
    // its line box, so capitals sit in the middle); characters the font lacks
    // draw as '?'. False when nothing was drawn.
    bool DrawCentered(Engine::SpriteImage& image, const std::string& text, float pixelHeight,
                      Engine::Color color) const;

private:
    std::shared_ptr<const Engine::FontFace> m_Face;
};

} // namespace Emberwild::Content
