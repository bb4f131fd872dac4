/*
 * Checks the codec with fixed vectors in both directions, with texts the decoder must refuse, and
 * with a sweep over short texts. Encoding writes no padding, and decoding gives an empty optional
 * for a refused text. The sweep ties the two together: whatever decodes has to encode back to the
 * same text.
 */
#include <gtest/gtest.h>

#include "base/codec/Base64Url.h"

namespace Base {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

TEST(Base64Url, MatchesTheStandardVectorsWithoutPaddingAndRoundTripsEveryLength) {
    const struct {
        const char* plain;
        const char* encoded;
    } vectors[] = {{"", ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"}, {"foob", "Zm9vYg"}, {"\xfb\xff", "-_8"}};
    for (const auto& v : vectors) {
        EXPECT_EQ(Base64Url::Encode(v.plain), v.encoded);
        EXPECT_EQ(Base64Url::Decode(v.encoded), std::string(v.plain));
    }
    std::string bytes;
    // The check runs before the push, so lengths 0 to 69 are covered, including the empty string.
    for (int i = 0; i < 70; ++i) {
        EXPECT_EQ(Base64Url::Decode(Base64Url::Encode(bytes)), bytes) << "length " << i;
        bytes.push_back(static_cast<char>(i * 37));
    }
}

TEST(Base64Url, RefusesPaddingForeignCharactersImpossibleLengthsAndStrayBits) {
    // 'Zg' spells "f"; 'Zh' differs only in the four low bits that belong to no byte. 'Zm9'
    // likewise leaves 01 in its two spare bits.
    for (const char* bad : {"Zg==", "Zm8=", "Z", "Zm9vY", "ab+c", "ab/c", "a b", "Zm9v\n", "Zh", "Zm9"}) {
        EXPECT_FALSE(Base64Url::Decode(bad)) << bad;
    }
}

// Every text of two and three characters either is refused or is exactly
// what the encoder writes for the bytes it decodes to: one spelling each.
TEST(Base64Url, EveryByteStringHasExactlyOneAcceptedSpelling) {
    for (const std::size_t length : {2u, 3u}) {
        std::size_t accepted = 0;
        std::string text(length, 'A');
        const std::size_t total = length == 2 ? 64 * 64 : 64 * 64 * 64;
        for (std::size_t n = 0; n < total; ++n) {
            for (std::size_t i = 0, rest = n; i < length; ++i, rest /= 64) text[i] = kAlphabet[rest % 64];
            const auto decoded = Base64Url::Decode(text);
            if (!decoded) continue;
            ++accepted;
            ASSERT_EQ(Base64Url::Encode(*decoded), text);
        }
        // Two characters carry 12 bits for one byte, hence 256 valid texts; three carry 18 bits
        // for two bytes, hence 65536.
        EXPECT_EQ(accepted, length == 2 ? 256u : 65536u) << "texts of length " << length;
    }
}

} // namespace
} // namespace Base
