// The window's glyph atlas without a window: what is baked and how text lays out.
#include "render/Font.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Both tests stop at Load if this font file is not installed.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Ink inside the atlas cell of one glyph, as laid out alone.
int Ink(const Render::Font& font, const Render::Font::Atlas& atlas, const std::vector<unsigned char>& pixels,
        const char* utf8) {
    // Returns -1 unless the text lays out as exactly one quad, which also fails a caller asking
    // for more than 10.
    std::vector<Render::GlyphQuad> quads;
    float x = 0.0f;
    font.LayoutLine(atlas, utf8, x, 20.0f, quads);
    if (quads.size() != 1) return -1;
    const Render::GlyphQuad& q = quads[0];
    int ink = 0;
    // The quad's s and t are fractions of the atlas, so multiplying by its width and height gives
    // pixel positions. Only pixels above 128 count, which leaves out the faint edges of a glyph.
    for (int y = static_cast<int>(q.t0 * atlas.height); y < static_cast<int>(q.t1 * atlas.height); ++y)
        for (int px = static_cast<int>(q.s0 * atlas.width); px < static_cast<int>(q.s1 * atlas.width); ++px)
            ink += pixels[static_cast<std::size_t>(y * atlas.width + px)] > 128;
    return ink;
}

TEST(FontTest, NamesInCyrillicGreekAndLatinExtendedAreBakedNotQuestionMarks) {
    Render::Font font;
    ASSERT_TRUE(font.Load(kDejaVu));
    Render::Font::Atlas atlas;
    // The size is set before Bake, which works from it and fills in the atlas's width and height.
    atlas.pixelSize = 24;
    const std::vector<unsigned char> pixels = font.Bake(atlas);
    ASSERT_FALSE(pixels.empty());
    EXPECT_LE(atlas.width, 1024) << "a 24 px atlas of every baked range stays small";
    const int question = font.GlyphIndex('?');
    for (const char* letter : {"Ж", "я", "Ω", "λ", "ł", "Ş", "ư", "ạ", "é", "…"}) {
        // Each string holds one letter, so its first code point is the whole of it.
        const int index = font.GlyphIndex(Engine::FontFace::DecodeUtf8(letter).front());
        EXPECT_NE(index, question) << letter;
        EXPECT_GT(Ink(font, atlas, pixels, letter), 10) << letter << " has ink in the atlas";
    }
    // Outside the baked ranges, or broken: the question mark, as before.
    for (int c : {0x4E2D, 0x1F525, 0x0600, -1}) EXPECT_EQ(font.GlyphIndex(c), question) << std::hex << c;
    EXPECT_NE(font.Measure(atlas, "Жора"), font.Measure(atlas, "????")) << "the name is not four question marks";
    // This character is 0x4E2D, refused above, so it measures as wide as the question mark drawn
    // for it.
    EXPECT_EQ(font.Measure(atlas, "中"), font.Measure(atlas, "?"));
}

TEST(FontTest, EveryPixelSizeBakesAllRanges) {
    Render::Font font;
    ASSERT_TRUE(font.Load(kDejaVu));
    // Each size gets a fresh atlas, so no result carries over from the one before.
    for (int size : {6, 17, 32, 72, 128}) {
        Render::Font::Atlas atlas;
        atlas.pixelSize = size;
        EXPECT_FALSE(font.Bake(atlas).empty()) << size << " px";
        EXPECT_GT(atlas.width, 0);
    }
}

} // namespace
