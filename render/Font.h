#pragma once
// Text from a TrueType font through stb_truetype: one baked glyph atlas per
// pixel size (Latin-1, so names and chat in western languages show as
// typed; other characters show as '?'). Layout works in pixels, y down from
// the top of the text box; the caller flips it into screen space.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Render {

struct GlyphQuad {
    float x0, y0, x1, y1; // pixels, y down
    float s0, t0, s1, t1; // atlas coordinates
};

class Font {
public:
    ~Font();
    // False (logged) when the file is missing or not a font.
    bool Load(const std::string& path);
    bool loaded() const { return !data_.empty(); }

    struct Atlas {
        int pixelSize = 0;
        int width = 0, height = 0;
        unsigned texture = 0; // GL_R8
        float ascent = 0, descent = 0, lineGap = 0;
        std::vector<unsigned char> baked; // stbtt_bakedchar[224]
    };
    // The atlas for a size (rounded, 6..128 pixels), baked on first use;
    // needs a current GL context.
    const Atlas* AtlasFor(float pixelSize);

    // Advance of one line of text, in pixels.
    float Measure(const Atlas& atlas, std::string_view utf8) const;
    // Appends the quads of one line starting at the pen position (x, baseline).
    void LayoutLine(const Atlas& atlas, std::string_view utf8, float& x, float baseline,
                    std::vector<GlyphQuad>& out) const;

    static std::vector<int> DecodeUtf8(std::string_view text); // bad bytes become '?'

private:
    std::vector<unsigned char> data_;
    std::map<int, std::unique_ptr<Atlas>> atlases_;
};

} // namespace Render
