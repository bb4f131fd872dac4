/*
 * Issues signed tokens and checks that Verify accepts a valid one with its claims and names the
 * right error for each bad one. A token is a base64url payload of player, application and expiry
 * joined by '|', then a dot and the signature. The current time is passed in as kNow, so the
 * results do not depend on the clock.
 */
#include <gtest/gtest.h>

#include "base/auth/MultiplayerToken.h"
#include "base/codec/Base64Url.h"

namespace Base {
namespace {

constexpr std::string_view kSecret = "0123456789abcdef0123456789abcdef";
constexpr std::int64_t kNow = 1'800'000'000;

TEST(MultiplayerToken, VerifiesWhileValidAndCarriesTheClaims) {
    const std::string token = MultiplayerToken::Issue("A1B2C3", "room-app", kNow + 60, kSecret);
    // The payload is encoded but not encrypted: whoever holds the token can read its fields. The
    // expiry is kNow plus 60.
    EXPECT_EQ(Base64Url::Decode(token.substr(0, token.find('.'))), "A1B2C3|room-app|1800000060");
    const TokenCheck check = MultiplayerToken::Verify(token, "room-app", kNow, kSecret);
    ASSERT_TRUE(check.Ok()) << check.Reason();
    EXPECT_EQ(check.claims.playerId, "A1B2C3");
    EXPECT_EQ(check.claims.applicationId, "room-app");
    EXPECT_EQ(check.claims.expiresAt, kNow + 60);
    EXPECT_TRUE(MultiplayerToken::Verify(token, "", kNow, kSecret).Ok()) << "no application id accepts any";
}

TEST(MultiplayerToken, RefusesEveryKindOfBadTokenWithItsReason) {
    const std::string good = MultiplayerToken::Issue("player-7", "emberwild", kNow + 60, kSecret);
    // Keeps its leading dot, so it can be put straight behind another payload.
    const std::string signature = good.substr(good.find('.'));
    // Signs payloads that Issue would refuse to build. Their signature is right, so the refusal
    // has to come from reading the fields.
    const auto signedPayload = [](std::string_view payload) { return MultiplayerToken::SignPayload(payload, kSecret); };
    // The first two rows fail on the signature and the next two on claims that are properly
    // signed; the rest are malformed, either in the token's outer form or in its payload. An empty
    // app skips the application check, so it cannot hide the error looked for.
    const struct {
        const char* what;
        std::string token;
        std::string app;
        std::int64_t now;
        TokenError error;
    } cases[] = {
        {"another secret", MultiplayerToken::Issue("player-7", "emberwild", kNow + 60, "other"), "emberwild", kNow,
         TokenError::BadSignature},
        {"payload swapped", Base64Url::Encode("admin|emberwild|9999999999") + signature, "emberwild", kNow,
         TokenError::BadSignature},
        {"expiry is exclusive", good, "emberwild", kNow + 60, TokenError::Expired},
        {"other application", good, "other", kNow, TokenError::WrongApplication},
        {"no dot", "abc", "emberwild", kNow, TokenError::Malformed},
        {"extra segment", good + ".AAAA", "emberwild", kNow, TokenError::Malformed},
        {"not base64url", "a+b/.c=d", "emberwild", kNow, TokenError::Malformed},
        {"empty", "", "emberwild", kNow, TokenError::Malformed},
        {"empty player id", signedPayload("|emberwild|2000000000"), "", kNow, TokenError::Malformed},
        {"empty application id", signedPayload("p1||2000000000"), "", kNow, TokenError::Malformed},
        {"empty expiry", signedPayload("p1|emberwild|"), "", kNow, TokenError::Malformed},
        {"a '|' inside a field", signedPayload("p|1|emberwild|2000000000"), "", kNow, TokenError::Malformed},
        {"only two fields", signedPayload("p1|2000000000"), "", kNow, TokenError::Malformed},
        {"trailing bytes after the expiry", signedPayload("p1|emberwild|2000000000x"), "", kNow, TokenError::Malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MultiplayerToken::Verify(c.token, c.app, c.now, kSecret).error, c.error);
    }
    // An empty secret is an error of its own, even for a good token, so a missing setting is not
    // mistaken for a bad signature.
    EXPECT_EQ(MultiplayerToken::Verify(good, "emberwild", kNow, "").error, TokenError::NoSecret);
}

TEST(MultiplayerToken, IssueRefusesIdsThatWouldMakeThePayloadAmbiguous) {
    // With '|' allowed, player "A|B" in "app" and player "A" in "B|app" would both begin the
    // payload "A|B|app|". Empty ids are refused here because Verify would reject them as
    // malformed.
    for (const auto& [player, app] : {std::pair{"A|B", "app"}, {"A", "a|pp"}, {"", "app"}, {"A", ""}}) {
        EXPECT_THROW(MultiplayerToken::Issue(player, app, kNow, kSecret), std::invalid_argument) << player << app;
    }
}

} // namespace
} // namespace Base
