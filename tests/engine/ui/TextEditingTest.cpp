/*
 * Exercises text editing as plain functions on strings, without a widget. Apply takes the current
 * text and a batch of typed characters and returns the new text, the number of refused characters
 * and whether Return ended the edit. Lengths are measured in UTF-8 characters, not bytes.
 */
#include "engine/ui/TextEditing.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(TextEditing, AppliesTypedTextPerContentType) {
    struct Case {
        const char* current;
        const char* typed;
        ContentType type;
        int limit;
        const char* text;
        int rejected;
    };
    // A limit of 0 means no limit. Backspace is an edit and is not counted as rejected, even on
    // empty text. In the last case the stray C3 and the two bytes of the cut-off sequence count
    // one by one, giving 3.
    const Case cases[] = {
        {"", "hello", ContentType::Standard, 0, "hello", 0},
        {"hé", "\b\b", ContentType::Standard, 0, "", 0}, // backspace removes a whole two-byte letter
        {"", "\b", ContentType::Standard, 0, "", 0},
        {"", "-12a3", ContentType::Integer, 0, "-123", 1},
        {"1", "-2", ContentType::Integer, 0, "12", 1}, // minus only first
        {"", "3.1.4", ContentType::Decimal, 0, "3.14", 1},
        {"", "ab_9!", ContentType::Alphanumeric, 0, "ab9", 2},
        {"", "abcdef", ContentType::Standard, 4, "abcd", 2},
        {"añ", "ñb", ContentType::Standard, 3, "añ\u00f1", 1},       // limit counts characters, not bytes
        {"", "a\tb\x7f", ContentType::Standard, 0, "ab", 2},         // control characters
        {"", "a\xC3(b\xE2\x82", ContentType::Standard, 0, "a(b", 3}, // broken UTF-8
    };
    for (const Case& c : cases) {
        TextEditResult r = TextEditing::Apply(c.current, c.typed, c.type, c.limit);
        EXPECT_EQ(r.text, c.text) << c.current << " + " << c.typed;
        EXPECT_EQ(r.rejected, c.rejected) << c.current << " + " << c.typed;
        EXPECT_FALSE(r.submitted);
    }
}

TEST(TextEditing, ReturnEndsTheEditAndIgnoresWhatFollows) {
    TextEditResult r = TextEditing::Apply("hi", " there\nignored", ContentType::Standard, 0);
    EXPECT_TRUE(r.submitted);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.text, "hi there");
    // With nothing typed, changed must stay false.
    EXPECT_FALSE(TextEditing::Apply("hi", "", ContentType::Standard, 0).changed);
}

TEST(TextEditing, PasswordShowsOneStarPerCharacter) {
    // The word has 8 characters in 10 bytes, so a count of bytes would show 10 stars.
    EXPECT_EQ(TextEditing::Displayed("pässwörd", ContentType::Password), "********");
    EXPECT_EQ(TextEditing::Displayed("name", ContentType::Standard), "name");
}

TEST(TextEditing, FirstCodePointsNeverSplitsACharacter) {
    EXPECT_EQ(TextEditing::FirstCodePoints("h\u00e9llo", 2), "h\u00e9");
    EXPECT_EQ(TextEditing::FirstCodePoints("\u2039\u2039\u2039", 1), "\u2039");
    EXPECT_EQ(TextEditing::FirstCodePoints("abc", 0), "");
    // Asking for more characters than there are returns the whole text.
    EXPECT_EQ(TextEditing::FirstCodePoints("abc", 9), "abc");
}
