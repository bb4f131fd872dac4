#pragma once
// Text from a TrueType font through stb_truetype: one glyph atlas per pixel
// size, baked on first use with the scripts players write names and chat in
// (Latin with its extensions, Greek, Cyrillic, the common punctuation and
// currency signs); a character outside them, or missing from the font, draws
// as '?'. Layout works in pixels, y down from the top of the text box; the
// caller flips it into screen space.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/FontFace.h"

namespace Render {

struct GlyphQuad {
    float x0, y0, x1, y1; // pixels, y down
    float s0, t0, s1, t1; // atlas coordinates
};

struct CodepointRange {
    int first, count;
};

class Font {
public:
    // The baked ranges, in code point order.
    static const std::vector<CodepointRange>& BakedRanges();

    ~Font();
    // False (logged) when the file is missing or not a font.
    bool Load(const std::string& path);
    bool loaded() const { return face_ != nullptr; }

    struct Atlas {
        int pixelSize = 0;
        int width = 0, height = 0;
        unsigned texture = 0; // GL_R8
        float ascent = 0, descent = 0, lineGap = 0;
        std::vector<unsigned char> packed; // stbtt_packedchar per baked code point, in code point order
    };
    // The atlas for a size (rounded, 6..128 pixels), baked on first use;
    // needs a current GL context.
    const Atlas* AtlasFor(float pixelSize);
    // The atlas's pixels without GL (tests, tools); empty when it cannot be baked.
    std::vector<unsigned char> Bake(Atlas& atlas) const;

    // Advance of one line of text, in pixels.
    float Measure(const Atlas& atlas, std::string_view utf8) const;
    // Appends the quads of one line starting at the pen position (x, baseline).
    void LayoutLine(const Atlas& atlas, std::string_view utf8, float& x, float baseline,
                    std::vector<GlyphQuad>& out) const;
    // Index of a code point's glyph in the atlas: its own when baked, else that of '?'.
    int GlyphIndex(int codepoint) const;

private:
    std::shared_ptr<const Engine::FontFace> face_;
    std::vector<int> codepoints_; // baked, ascending: the ranges' code points the font has
    std::map<int, std::unique_ptr<Atlas>> atlases_;
};

} // namespace Render
