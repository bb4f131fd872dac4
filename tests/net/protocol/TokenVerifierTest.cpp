/*
 * Checks the signed token format, the base64url text it is carried in and the password digest.
 * Issue() builds tokens from claims, SignPayload() signs any text, even one that is no valid set
 * of claims, and Verify() takes the application id and the current time as arguments. Passing the
 * time in keeps the results independent of the clock.
 */
#include <gtest/gtest.h>

#include "net/auth/Base64Url.h"
#include "net/auth/PasswordDigest.h"
#include "net/auth/TokenVerifier.h"

namespace Net {
namespace {

constexpr std::int64_t kNow = 1'800'000'000;

TEST(TokenVerifier, AcceptsItsOwnFormatAndRefusesEveryKindOfBadToken) {
    const std::string secret = "s3cret";
    const TokenVerifier verifier(secret);
    // The token is a base64url payload, a dot and a signature. The payload reads
    // player|application|expiry.
    const auto good = TokenVerifier::Issue(secret, {"player-7", "emberwild", kNow + 60});
    const auto check = verifier.Verify(good, "emberwild", kNow);
    ASSERT_TRUE(check.Ok()) << check.Reason();
    EXPECT_EQ(check.claims.playerId, "player-7");
    EXPECT_EQ(check.claims.expiresAt, kNow + 60);

    std::string flipped = good;
    // Takes 'B' where the last character already is 'A', so the altered token surely differs from
    // the good one.
    flipped.back() = flipped.back() == 'A' ? 'B' : 'A';
    // The swapped payload keeps the dot and signature of the good token, so only the signature
    // check can tell. The expired token ends exactly at kNow, which fixes the boundary: a token is
    // no longer good in the second it expires.
    const struct {
        const char* what;
        std::string token;
        std::string app;
        TokenError error;
    } cases[] = {
        {"another secret", TokenVerifier::Issue("other", {"player-7", "emberwild", kNow + 60}), "emberwild",
         TokenError::BadSignature},
        {"signature flipped", flipped, "emberwild", TokenError::BadSignature},
        {"payload swapped", Base64Url::Encode("admin|emberwild|9999999999") + good.substr(good.find('.')), "emberwild",
         TokenError::BadSignature},
        {"expired", TokenVerifier::Issue(secret, {"player-7", "emberwild", kNow}), "emberwild", TokenError::Expired},
        {"other application", good, "other", TokenError::WrongApplication},
        {"no dot", "abc", "emberwild", TokenError::Malformed},
        {"not base64url", "a+b/.c=d", "emberwild", TokenError::Malformed},
        {"empty", "", "emberwild", TokenError::Malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(verifier.Verify(c.token, c.app, kNow).error, c.error);
    }
    EXPECT_EQ(TokenVerifier("").Verify(good, "emberwild", kNow).error, TokenError::NoSecret);
    EXPECT_TRUE(verifier.Verify(good, "", kNow).Ok()) << "no configured application id accepts any";
}

TEST(TokenVerifier, SignedPayloadWithTheWrongShapeIsMalformed) {
    // The shapes are too few fields, too many, an empty player, an expiry with a letter in it and
    // an empty expiry.
    for (const std::string payload : {"only|two", "a|b|c|d", "|app|123", "id|app|12x", "id|app|"}) {
        SCOPED_TRACE(payload);
        // The payload is signed with the verifier's own key, the application is left empty and the
        // time is 0, so signature, application and expiry give no other ground for refusal.
        EXPECT_EQ(TokenVerifier("k").Verify(TokenVerifier::SignPayload("k", payload), "", 0).error,
                  TokenError::Malformed);
    }
}

TEST(Base64Url, MatchesTheStandardVectorsWithoutPadding) {
    // In the last pair the bytes fb ff split into the six-bit values 62, 63 and 60, which are '-',
    // '_' and '8'. It covers the two characters in which base64url differs from plain base64.
    const struct {
        const char* plain;
        const char* encoded;
    } vectors[] = {{"", ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"}, {"foob", "Zm9vYg"}, {"\xfb\xff", "-_8"}};
    for (const auto& v : vectors) {
        EXPECT_EQ(Base64Url::Encode(v.plain), v.encoded);
        EXPECT_EQ(Base64Url::Decode(v.encoded), std::string(v.plain));
    }
    // "Zg" decodes to "f" above; with padding added it is refused.
    EXPECT_FALSE(Base64Url::Decode("Zg=="));
    // One character carries six bits, too few for a byte.
    EXPECT_FALSE(Base64Url::Decode("Z"));
}

TEST(PasswordDigest, IsLowerCaseMd5HexAndEmptyForNoPassword) {
    EXPECT_EQ(PasswordDigest::Of("abc"), "9098b617171e5464c43a69093fed6963");
    EXPECT_EQ(PasswordDigest::Of("pässwort"), "829231a25ea630a873ff38106241c563");
    EXPECT_EQ(PasswordDigest::Of(""), "");
    EXPECT_TRUE(PasswordDigest::Matches("", "anything")) << "a public room takes any join";
    EXPECT_TRUE(PasswordDigest::Matches(PasswordDigest::Of("abc"), PasswordDigest::Of("abc")));
    // An empty offer does not match a digest that is set; only an empty first argument waives the
    // comparison.
    EXPECT_FALSE(PasswordDigest::Matches(PasswordDigest::Of("abc"), ""));
    EXPECT_FALSE(PasswordDigest::Matches(PasswordDigest::Of("abc"), PasswordDigest::Of("abd")));
}

} // namespace
} // namespace Net
