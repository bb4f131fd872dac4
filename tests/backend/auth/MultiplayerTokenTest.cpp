/*
 * Checks the Base64Url coding and the multiplayer tokens built on it. A token is the encoded text
 * playerId|applicationId|expiresAt, a dot and a signature that depends on the secret. The tests
 * pass the current time in as a plain number, so expiry is checked without a clock.
 */
#include "backend/auth/Base64Url.h"
#include "backend/auth/MultiplayerToken.h"

#include <gtest/gtest.h>

namespace Backend {
namespace {

constexpr std::string_view kSecret = "0123456789abcdef0123456789abcdef";

TEST(Base64Url, RoundTripsEveryLengthAndRejectsForeignText) {
    std::string bytes;
    for (int i = 0; i < 70; ++i) {
        EXPECT_EQ(Base64UrlDecode(Base64UrlEncode(bytes)), bytes) << "length " << i;
        // The byte is added after the check, so lengths 0 to 69 are covered. Multiplying by 37
        // brings in bytes above 127 from i = 4 (148).
        bytes.push_back(static_cast<char>(i * 37));
    }
    // The bits of fb ff split into 62, 63 and 60, which are "-", "_" and "8", so both URL-specific
    // characters appear.
    EXPECT_EQ(Base64UrlEncode("\xfb\xff"), "-_8");
    // "QR" leaves the bits 0001 over after its one byte, while "QQ" would leave zeros.
    for (const char* bad : {"QQ==", "Q", "ab+c", "ab/c", "a b", "QR"}) { // padding, alphabet, length, stray bits
        EXPECT_FALSE(Base64UrlDecode(bad)) << bad;
    }
}

TEST(MultiplayerToken, VerifiesWhileValidAndCarriesTheClaims) {
    const std::string token = CreateMultiplayerToken(kSecret, {"A1B2C3", "room-app", 1000});
    const auto claims = VerifyMultiplayerToken(kSecret, token, 999);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->playerId, "A1B2C3");
    EXPECT_EQ(claims->applicationId, "room-app");
    EXPECT_EQ(claims->expiresAt, 1000);
    // The claims can be read without the secret; the signature only guards them against change.
    EXPECT_EQ(Base64UrlDecode(token.substr(0, token.find('.'))), "A1B2C3|room-app|1000");
}

TEST(MultiplayerToken, RefusesExpiredAlteredOrForeignTokens) {
    const std::string token = CreateMultiplayerToken(kSecret, {"A1B2C3", "room-app", 1000});
    EXPECT_FALSE(VerifyMultiplayerToken(kSecret, token, 1000)) << "expiry is exclusive";
    // Time 0 rules out expiry as the reason for the refusal, here and in the checks below.
    EXPECT_FALSE(VerifyMultiplayerToken("another secret of some length!!", token, 0));
    // Every single-character change anywhere must be caught.
    for (std::size_t i = 0; i < token.size(); ++i) {
        std::string altered = token;
        // An "A" becomes "B" and anything else becomes "A", so the copy differs at each position.
        altered[i] = altered[i] == 'A' ? 'B' : 'A';
        EXPECT_FALSE(VerifyMultiplayerToken(kSecret, altered, 0)) << "position " << i;
    }
    // A re-signed payload naming another player still needs the secret.
    const std::string forged = Base64UrlEncode("OTHER|room-app|9999") + token.substr(token.find('.'));
    EXPECT_FALSE(VerifyMultiplayerToken(kSecret, forged, 0));
    for (const char* junk : {"", ".", "abc", "abc.def", "..."}) EXPECT_FALSE(VerifyMultiplayerToken(kSecret, junk, 0));
}

TEST(MultiplayerToken, RefusesIdsThatWouldMakeThePayloadAmbiguous) {
    // "A|B" would give the payload A|B|app|1, four fields where three are expected.
    EXPECT_THROW(CreateMultiplayerToken(kSecret, {"A|B", "app", 1}), std::invalid_argument);
    EXPECT_THROW(CreateMultiplayerToken(kSecret, {"A", "", 1}), std::invalid_argument);
    // A correctly signed payload with the wrong field count is refused too.
    const std::string payload = "A|B|app|1000";
    EXPECT_FALSE(VerifyMultiplayerToken(kSecret, Base64UrlEncode(payload) + "." + Base64UrlEncode("x"), 0));
}

} // namespace
} // namespace Backend
