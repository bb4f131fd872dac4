/*
 * Bakes a font's glyphs into one texture per pixel size and lays out text from it. Load collects
 * the codepoints the face can draw, AtlasFor bakes and uploads a size when it is first asked for,
 * and Measure and LayoutLine then read that atlas. The sorted codepoint list ties these together:
 * a glyph's index in it is also its index in the packed data of every atlas.
 */
#include "render/Font.h"

#include <epoxy/gl.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

namespace Render {
namespace {

const stbtt_packedchar* Chars(const Font::Atlas& atlas) {
    return reinterpret_cast<const stbtt_packedchar*>(atlas.packed.data());
}

// Pixels the glyphs of one size cover, to start packing at a side that fits.
long GlyphArea(const stbtt_fontinfo& info, float scale, const std::vector<int>& codepoints) {
    long area = 0;
    for (int c : codepoints) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&info, c, scale, scale, &x0, &y0, &x1, &y1);
        // The extra pixel each way stands for the packer's padding, so a 7x9 box counts as 8 * 10
        // = 80.
        area += static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1);
    }
    return area;
}

} // namespace

// Each entry is a first codepoint and a count, so {0x0020, 95} ends at 0x007E. Keep the ranges
// ascending and free of overlap: Load copies them in this order, and GlyphIndex runs a binary
// search on the result.
const std::vector<CodepointRange>& Font::BakedRanges() {
    static const std::vector<CodepointRange> ranges = {
        {0x0020, 95},  // Basic Latin, printable
        {0x00A0, 96},  // Latin-1 Supplement
        {0x0100, 128}, // Latin Extended-A
        {0x0180, 208}, // Latin Extended-B
        {0x0370, 144}, // Greek and Coptic
        {0x0400, 256}, // Cyrillic
        {0x0500, 48},  // Cyrillic Supplement
        {0x1E00, 256}, // Latin Extended Additional (Vietnamese among others)
        {0x2000, 112}, // General Punctuation: dashes, quotes, the ellipsis
        {0x20A0, 48},  // Currency Symbols
    };
    return ranges;
}

// Deleting textures needs the GL context they were made in to be current still.
Font::~Font() {
    for (auto& [size, atlas] : atlases_)
        if (atlas->texture) glDeleteTextures(1, &atlas->texture);
}

bool Font::Load(const std::string& path) {
    face_ = Engine::FontFace::Load(path);
    codepoints_.clear();
    if (!face_) return false;
    // Only what the font draws: the packer reports a failure for any glyph it has no picture of.
    for (const CodepointRange& range : BakedRanges())
        for (int c = range.first; c < range.first + range.count; ++c)
            if (face_->HasGlyph(c)) codepoints_.push_back(c);
    return true;
}

// Tries the codepoint, then a question mark, then settles for the first glyph, so a missing
// character still draws something.
int Font::GlyphIndex(int codepoint) const {
    for (const int c : {codepoint, int('?')}) {
        const auto found = std::lower_bound(codepoints_.begin(), codepoints_.end(), c);
        if (found != codepoints_.end() && *found == c) return static_cast<int>(found - codepoints_.begin());
    }
    return 0;
}

// Returns the bitmap, one byte per pixel, and fills in the atlas's packed data and size. An empty
// result means no font, no codepoints or no side up to 8192 that fits.
std::vector<unsigned char> Font::Bake(Atlas& atlas) const {
    if (!face_ || codepoints_.empty()) return {};
    const stbtt_fontinfo& info = face_->info();
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(atlas.pixelSize));
    atlas.packed.assign(sizeof(stbtt_packedchar) * codepoints_.size(), 0);
    stbtt_pack_range range{static_cast<float>(atlas.pixelSize),
                           0,
                           const_cast<int*>(codepoints_.data()),
                           static_cast<int>(codepoints_.size()),
                           reinterpret_cast<stbtt_packedchar*>(atlas.packed.data()),
                           1,
                           1};
    // Start where the glyphs' boxes fit with room to spare; grow while the packer runs out.
    const long area = GlyphArea(info, scale, codepoints_) * 5 / 4;
    // For an area of 100000 the side grows from 256 to 512, and since half of 512 * 512 is 131072,
    // a height of 256 is enough. If packing fails, the next try is 1024 by 512.
    int side = 256;
    while (static_cast<long>(side) * side < area && side < 4096) side *= 2;
    for (; side <= 8192; side *= 2) {
        const int height = static_cast<long>(side) * side / 2 >= area ? side / 2 : side;
        std::vector<unsigned char> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(height), 0);
        stbtt_pack_context context;
        // Stride 0 means tightly packed rows, and the padding of 1 keeps linear filtering from
        // picking up a neighbouring glyph.
        if (!stbtt_PackBegin(&context, pixels.data(), side, height, 0, 1, nullptr)) return {};
        const int all = stbtt_PackFontRanges(&context, face_->data(), 0, &range, 1);
        stbtt_PackEnd(&context);
        if (all) {
            atlas.width = side;
            atlas.height = height;
            return pixels;
        }
    }
    return {};
}

// Sizes are rounded and held to 6..128, so 13.6 and 14.2 share the atlas for 14, and 200 gets the
// one for 128. Needs a current GL context when the size is new, and leaves the new texture bound.
// A failed bake is not remembered, so the next call tries again.
const Font::Atlas* Font::AtlasFor(float pixelSize) {
    if (!face_) return nullptr;
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 6, 128);
    auto found = atlases_.find(size);
    if (found != atlases_.end()) return found->second.get();
    auto atlas = std::make_unique<Atlas>();
    atlas->pixelSize = size;
    const std::vector<unsigned char> bitmap = Bake(*atlas);
    if (bitmap.empty()) return nullptr;
    const stbtt_fontinfo& info = face_->info();
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(size));
    atlas->ascent = static_cast<float>(ascent) * scale;
    // The font gives the descent as a negative number below the baseline; it is stored as a
    // positive distance.
    atlas->descent = static_cast<float>(-descent) * scale;
    atlas->lineGap = static_cast<float>(gap) * scale;

    glGenTextures(1, &atlas->texture);
    glBindTexture(GL_TEXTURE_2D, atlas->texture);
    // The bitmap's rows have no padding bytes; GL's default of 4 is put back for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->width, atlas->height, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return atlases_.emplace(size, std::move(atlas)).first->second.get();
}

// Adds up the same advances by which LayoutLine moves x, so a measured width matches the laid out
// line. Spaces count.
float Font::Measure(const Atlas& atlas, std::string_view utf8) const {
    float width = 0.0f;
    for (int c : Engine::FontFace::DecodeUtf8(utf8)) width += Chars(atlas)[GlyphIndex(c)].xadvance;
    return width;
}

// Moves x past the text, so a following call can continue the line. A space advances x but adds no
// quad, and the final argument of 1 snaps each quad to whole pixels without rounding x itself.
void Font::LayoutLine(const Atlas& atlas, std::string_view utf8, float& x, float baseline,
                      std::vector<GlyphQuad>& out) const {
    for (int c : Engine::FontFace::DecodeUtf8(utf8)) {
        stbtt_aligned_quad q;
        float y = baseline;
        stbtt_GetPackedQuad(Chars(atlas), atlas.width, atlas.height, GlyphIndex(c), &x, &y, &q, 1);
        if (c != ' ') out.push_back({q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1});
    }
}

} // namespace Render
