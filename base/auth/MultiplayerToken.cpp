/*
 * Issues and checks signed tokens of the form payload.signature, both parts in Base64Url, where
 * the payload is player|application|expiry. Issue validates the ids and passes the joined text to
 * SignPayload. Verify decodes both parts, recomputes the HMAC over the payload and parses the
 * fields only once the signatures match. Expiry and application are checked last, and claims are
 * returned only on success.
 */
#include "base/auth/MultiplayerToken.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <charconv>
#include <optional>
#include <stdexcept>

#include "base/codec/Base64Url.h"

namespace Base {
namespace {

std::string HmacSha256(std::string_view secret, std::string_view payload) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
             reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), mac, &length) == nullptr)
        throw std::runtime_error("HMAC-SHA256 failed");
    return std::string(reinterpret_cast<const char*>(mac), length);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp takes the same time wherever the bytes differ, unlike ==. It needs equal
    // lengths, hence the size test first.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The separator is banned inside ids because the payload has no escaping.
bool IsValidId(std::string_view id) { return !id.empty() && id.find('|') == std::string_view::npos; }

// Digits with an optional minus sign and nothing after them.
std::optional<std::int64_t> ParseUnixSeconds(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check rejects "12x". A
    // number too large for 64 bits sets the error.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<TokenClaims> ParsePayload(std::string_view payload) {
    const auto first = payload.find('|');
    const auto last = payload.rfind('|');
    // Equal positions mean a single separator, so a field is missing.
    if (first == std::string_view::npos || first == last) return std::nullopt;
    const std::string_view player = payload.substr(0, first);
    // For "p1|app|1700" first is 2 and last is 6, giving "p1", "app" and 1700. An extra separator,
    // as in "a|b|c|5", falls into the application "b|c", which IsValidId rejects.
    const std::string_view application = payload.substr(first + 1, last - first - 1);
    const auto expiry = ParseUnixSeconds(payload.substr(last + 1));
    if (!expiry || !IsValidId(player) || !IsValidId(application)) return std::nullopt;
    return TokenClaims{std::string(player), std::string(application), *expiry};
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

std::string MultiplayerToken::Issue(std::string_view playerId, std::string_view applicationId, std::int64_t expiry,
                                    std::string_view secret) {
    if (!IsValidId(playerId) || !IsValidId(applicationId))
        throw std::invalid_argument("token ids must be non-empty and free of '|'");
    std::string payload(playerId);
    payload.append("|").append(applicationId).append("|").append(std::to_string(expiry));
    return SignPayload(payload, secret);
}

std::string MultiplayerToken::SignPayload(std::string_view payload, std::string_view secret) {
    // The signature covers the raw payload, not its encoded text, so Verify must decode before
    // computing the HMAC.
    return Base64Url::Encode(payload) + "." + Base64Url::Encode(HmacSha256(secret, payload));
}

TokenCheck MultiplayerToken::Verify(std::string_view token, std::string_view applicationId, std::int64_t now,
                                    std::string_view secret) {
    if (secret.empty()) return {TokenError::NoSecret, {}};
    const auto dot = token.find('.');
    if (dot == std::string_view::npos) return {TokenError::Malformed, {}};
    // A second dot lands in the signature text, which the decoder refuses.
    const auto payload = Base64Url::Decode(token.substr(0, dot));
    const auto signature = Base64Url::Decode(token.substr(dot + 1));
    if (!payload || !signature) return {TokenError::Malformed, {}};
    if (!ConstantTimeEquals(*signature, HmacSha256(secret, *payload))) return {TokenError::BadSignature, {}};
    auto claims = ParsePayload(*payload);
    if (!claims) return {TokenError::Malformed, {}};
    // The expiry second itself is already too late: a token expiring at 1700 passes at 1699 and
    // fails at 1700.
    if (now >= claims->expiresAt) return {TokenError::Expired, {}};
    // An empty applicationId skips this check and accepts a token for any application.
    if (!applicationId.empty() && claims->applicationId != applicationId) return {TokenError::WrongApplication, {}};
    return {TokenError::None, std::move(*claims)};
}

} // namespace Base
