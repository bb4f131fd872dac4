// Display names the account takes: trimmed, 3 to 25 characters counted as
// characters (not bytes), at most 64 bytes, nothing that turns or hides text.
#include "game/online/NicknameRules.h"

#include <gtest/gtest.h>

namespace Emberwild::OnlineTest {
namespace {

TEST(NicknameRules, LengthsAndCharactersAfterTrimming) {
    const std::string length = NicknameRules::kLengthError;
    const std::string characters = NicknameRules::kCharacterError;
    std::string emoji25;
    for (int i = 0; i < 25; ++i) emoji25 += "\xF0\x9F\x94\xA5"; // 25 characters, 100 bytes
    const struct {
        std::string name;
        std::string expected;
    } cases[] = {
        {" ab ", length},
        {std::string(25, 'a'), ""},
        {std::string(26, 'a'), length},
        {"\xC3\xA9l\xC3\xA9na", ""}, // 5 characters in 7 bytes
        {emoji25, length},           // the room server bounds names at 64 bytes
        {"ab\x01"
         "cd",
         characters}, // a control character
        {"abc\xE2\x80\xAE"
         "def",
         characters},                                         // a right-to-left override
        {"\xE2\x80\x8B\xE2\x80\x8B\xE2\x80\x8B", characters}, // zero-width spaces only
        {"ab\xFF"
         "cd",
         characters},        // not UTF-8
        {"<b>Bold</b>", ""}, // markup is shown escaped, not refused
    };
    for (const auto& c : cases) EXPECT_EQ(NicknameRules::Check(NicknameRules::Trim(c.name)), c.expected) << c.name;
    EXPECT_EQ(NicknameRules::Trim("  Survivor1234 \t"), "Survivor1234");
}

} // namespace
} // namespace Emberwild::OnlineTest
