/*
 * Covers the way from text to glyph: one shared face per font path, UTF-8 decoded to code points,
 * and a question mark where the font has no glyph. The face tests need DejaVu Sans at the path
 * below.
 */
#include "engine/text/FontFace.h"

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"

using namespace Engine;

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(FontFaceTest, AFileIsLoadedOnceAndSharedAndAMissingOneIsOneError) {
    const auto first = FontFace::Load(kDejaVu);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FontFace::Load(kDejaVu), first) << "the text and the icon painter share one face";
    // The capture starts after the good loads, so the whole log can be counted. A lookup of this
    // missing path earlier in the process could use up its single report.
    LogCapture log;
    EXPECT_EQ(FontFace::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(FontFace::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(log.entries().size(), 1u) << "a missing font is reported once, not on every label";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Font: cannot read '/nonexistent/font.ttf'; its text will not be drawn"));
}

TEST(FontFaceTest, CyrillicGreekAndLatinExtendedHaveGlyphsAndOthersFallBackToAQuestionMark) {
    const auto face = FontFace::Load(kDejaVu);
    ASSERT_NE(face, nullptr);
    for (int c : {int('A'), 0x00E9 /* é */, 0x0142 /* ł */, 0x01B0 /* ư */, 0x03A9 /* Ω */, 0x0416 /* Ж */,
                  0x044F /* я */, 0x1EA1 /* ạ */, 0x2026 /* … */})
        EXPECT_EQ(face->Drawable(c), c) << std::hex << c;
    EXPECT_EQ(face->Drawable(0x4E2D), '?') << "no CJK in DejaVu Sans";
    EXPECT_EQ(face->Drawable(0x10FFFF), '?');
}

TEST(FontFaceTest, Utf8DecodesEveryLengthAndMalformedBytesReadAsQuestionMarks) {
    // In the table, \xFF and "a" are separate literals because a hex escape would take the a as a
    // further digit.
    const struct {
        std::string_view text;
        std::vector<int> codepoints;
    } cases[] = {
        {"Aé", {'A', 0xE9}},
        {"Жора", {0x416, 0x43E, 0x440, 0x430}},
        {"€", {0x20AC}},
        {"\xF0\x9F\x94\xA5", {0x1F525}}, // four bytes
        {"\xC3", {'?'}},                 // cut short
        {"\xC3(", {'?', '('}},           // a continuation that is not one
        {"\xFF"
         "a",
         {'?', 'a'}}, // never a lead byte
        {"", {}},
    };
    // A bad byte costs one question mark and decoding resumes at the byte after it, which is how
    // the "(" and the "a" survive.
    for (const auto& c : cases) EXPECT_EQ(FontFace::DecodeUtf8(c.text), c.codepoints) << c.text;
}

} // namespace
