/*
 * Checks and issues signed tokens that carry a player id, an application id and an expiry. Verify
 * splits the token at the dot, decodes both halves, recomputes the HMAC over the decoded payload
 * and only then parses the claims and tests them. Issue and SignPayload build the same layout
 * through the same Sign helper, so both directions agree on the bytes being signed.
 */
#include "net/auth/TokenVerifier.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <charconv>

#include "net/auth/Base64Url.h"

namespace Net {
namespace {

// Returns the raw 32-byte MAC, which may contain NULs, hence the explicit length.
std::string Sign(std::string_view secret, std::string_view payload) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), mac, &length);
    return std::string(reinterpret_cast<const char*>(mac), length);
}

bool ParsePayload(std::string_view payload, TokenClaims& claims) {
    const auto first = payload.find('|');
    if (first == std::string_view::npos) return false;
    const auto second = payload.find('|', first + 1);
    // Exactly two separators are required. In "p7|app|1700000000" they sit at 2 and 6, giving
    // "p7", "app" and the number. An id that itself contains '|' makes a third separator and is
    // refused.
    if (second == std::string_view::npos || payload.find('|', second + 1) != std::string_view::npos) return false;
    claims.playerId = std::string(payload.substr(0, first));
    claims.applicationId = std::string(payload.substr(first + 1, second - first - 1));
    const auto expiry = payload.substr(second + 1);
    const auto [end, ec] = std::from_chars(expiry.data(), expiry.data() + expiry.size(), claims.expiresAt);
    // The expiry must be a number to its last character, so "17x" fails, as does one too large for
    // 64 bits. An empty application id is allowed here, an empty player id is not.
    return !claims.playerId.empty() && ec == std::errc{} && end == expiry.data() + expiry.size();
}

} // namespace

const char* TokenCheck::Reason() const {
    switch (error) {
    case TokenError::None: return "token accepted";
    case TokenError::NoSecret: return "the server has no authentication secret configured";
    case TokenError::Malformed: return "the authentication token is malformed";
    case TokenError::BadSignature: return "the authentication token is not valid";
    case TokenError::Expired: return "the authentication token has expired";
    case TokenError::WrongApplication: return "the authentication token was issued for another application";
    }
    return "unknown token error";
}

TokenCheck TokenVerifier::Verify(std::string_view token, std::string_view expectedApplication,
                                 std::int64_t nowUnix) const {
    if (secret_.empty()) return {TokenError::NoSecret, {}};
    // Splits at the first dot. A second one would fall into the signature half, where Decode
    // rejects it as outside the alphabet.
    const auto dot = token.find('.');
    if (dot == std::string_view::npos) return {TokenError::Malformed, {}};
    const auto payload = Base64Url::Decode(token.substr(0, dot));
    const auto signature = Base64Url::Decode(token.substr(dot + 1));
    if (!payload || !signature) return {TokenError::Malformed, {}};
    // The signature is checked before the payload is believed at all.
    const std::string expected = Sign(secret_, *payload);
    // CRYPTO_memcmp takes the same time wherever the bytes differ, so timing does not reveal how
    // much of a signature matched.
    if (signature->size() != expected.size() || CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0)
        return {TokenError::BadSignature, {}};
    TokenCheck check;
    if (!ParsePayload(*payload, check.claims)) return {TokenError::Malformed, {}};
    // The expiry second itself is already too late: a token expiring at 1000 passes at 999 and
    // fails at 1000. Failures return fresh empty claims, not the parsed ones.
    if (check.claims.expiresAt <= nowUnix) return {TokenError::Expired, {}};
    if (!expectedApplication.empty() && check.claims.applicationId != expectedApplication)
        return {TokenError::WrongApplication, {}};
    return check;
}

std::string TokenVerifier::Issue(std::string_view secret, const TokenClaims& claims) {
    const std::string payload = claims.playerId + "|" + claims.applicationId + "|" + std::to_string(claims.expiresAt);
    return SignPayload(secret, payload);
}

std::string TokenVerifier::SignPayload(std::string_view secret, std::string_view payload) {
    return Base64Url::Encode(payload) + "." + Base64Url::Encode(Sign(secret, payload));
}

} // namespace Net
