/*
 * Pins down how colour markup becomes coloured runs and how plain text survives it. Parse does the
 * splitting, StripTags must agree with the joined text of its runs, and Escape turns typed text
 * into something Parse leaves alone. Malformed tags are kept as visible characters rather than
 * dropped.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;

namespace {
constexpr Color kBase = Color::White();
constexpr Color kRed = Color::Red();
} // namespace

TEST(RichText, SplitsRunsAtColourTagsAndNests) {
    auto runs =
        RichText::Parse("<color=#FF0000>Bob</color>: hi <color=yellow>a<color=\"blue\">b</color>c</color>", kBase);
    // Closing the inner tag returns to yellow, not to the base colour, so open colours have to
    // nest like a stack.
    std::vector<TextRun> expected = {
        {"Bob", kRed}, {": hi ", kBase}, {"a", Color::Yellow()}, {"b", Color::Blue()}, {"c", Color::Yellow()}};
    EXPECT_EQ(runs, expected);
}

TEST(RichText, MalformedMarkupStaysLiteral) {
    const char* cases[] = {
        "a < b and b > c",
        "<color=#GG0000>x</color>", // bad hex: the close has no open and stays too
        "<color=#FF00>x",           // 4 digits
        "<color=notacolour>x",      "</color>stray close",
        "<color=#FF0000", // never closed with '>'
        "<b>bold is not ours</b>",
    };
    for (const char* text : cases) {
        auto runs = RichText::Parse(text, kBase);
        // The size is asserted first because the checks below index runs[0].
        ASSERT_EQ(runs.size(), 1u) << text;
        EXPECT_EQ(runs[0].text, text);
        EXPECT_EQ(runs[0].color, kBase) << text;
    }
}

TEST(RichText, UnclosedTagColoursToTheEndAndStripKeepsVisibleText) {
    auto runs = RichText::Parse("ok <color=#00FF0080>rest", kBase);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].text, "rest");
    // The eighth-digit pair is alpha: hex 80 is 128, hence 128/255.
    EXPECT_NEAR(runs[1].color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(RichText::StripTags("<color=red>[Server]</color> <color=#fff>joined</color>"), "[Server] joined");
}

TEST(RichText, ColourValuesRoundTripThroughHex) {
    EXPECT_EQ(RichText::ToHex(Color(1, 0.92157f, 0.01569f)), "FFEB04");
    auto parsed = RichText::ParseColor("#" + RichText::ToHex(Color(0.2f, 0.4f, 0.6f)));
    ASSERT_TRUE(parsed);
    // Hex keeps 8 bits per channel, so a round trip may be off by one step of 1/255.
    EXPECT_NEAR(parsed->g, 0.4f, 1.0f / 255.0f);
    // In the short form each digit is doubled, so a becomes aa.
    EXPECT_EQ(RichText::ParseColor("#abc"), Color(0xaa / 255.0f, 0xbb / 255.0f, 0xcc / 255.0f));
    EXPECT_FALSE(RichText::ParseColor("#"));
    EXPECT_FALSE(RichText::ParseColor(""));
}

TEST(RichText, ParsingKeepsEveryVisibleCharacterOfArbitraryText) {
    // Chat lines are typed by players: whatever they hold, the parse must
    // neither crash nor lose text that is not a well-formed tag.
    const std::string pieces[] = {"<color=", "#FF0000", ">", "</color>", "<", "a", "red", "\"", "#12", "\xC3\xA9"};
    // A fixed seed makes a failing text reproducible, and unsigned overflow simply wraps.
    std::uint32_t seed = 7;
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (int k = 0; k < 12; ++k) {
            seed = seed * 1664525u + 1013904223u;
            // The low bits of such a generator repeat after few steps, so the index is taken from
            // above the lowest eight.
            text += pieces[(seed >> 8) % std::size(pieces)];
        }
        std::string joined;
        for (const TextRun& run : RichText::Parse(text, kBase)) joined += run.text;
        EXPECT_LE(joined.size(), text.size());
        EXPECT_EQ(RichText::StripTags(text), joined);
        if (text.find('<') == std::string::npos) {
            EXPECT_EQ(joined, text);
        }
    }
}

// A name or chat text that holds markup must show as typed and colour nothing.
TEST(RichText, EscapedTextOpensAndClosesNoTagAndKeepsItsLength) {
    const std::string typed = "<color=red>boss</color> <b";
    const std::string escaped = RichText::Escape(typed);
    EXPECT_EQ(escaped, "\u2039color=red>boss\u2039/color> \u2039b");
    const std::string line = "<color=#57D957>" + escaped + ":</color> hi";
    const auto runs = RichText::Parse(line, kBase);
    // The escaped name cannot end the outer colour, so only the real closing tag starts a second
    // run.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, escaped + ":");
    EXPECT_EQ(RichText::StripTags(line), escaped + ": hi");
    auto codePoints = [](const std::string& s) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so counting the others counts
        // characters. Each replaced bracket grows from one byte to three while the character count
        // stays equal.
        return std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    };
    EXPECT_EQ(codePoints(escaped), codePoints(typed));
    EXPECT_EQ(RichText::Escape("plain"), "plain");
}
