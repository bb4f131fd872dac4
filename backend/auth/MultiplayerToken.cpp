/*
 * Issues and checks signed admission tokens that carry their claims in readable form, so verifying
 * one needs only the shared secret and the current time. Creation joins the claims into a payload,
 * signs it and encodes both halves. Verification runs the other way: split at the dot, decode,
 * compare signatures, and only then parse the payload and check the expiry. Both directions apply
 * the same id rule, so a token that creation accepts can be parsed again.
 */
#include "backend/auth/MultiplayerToken.h"

#include "backend/auth/Base64Url.h"
#include "backend/auth/Crypto.h"

#include <charconv>
#include <stdexcept>

namespace Backend {
namespace {

bool IsValidId(std::string_view id) { return !id.empty() && id.find('|') == std::string_view::npos; }

std::optional<std::int64_t> ParseUnixSeconds(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end check refuses "12x";
    // overflow shows up in error.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<TokenClaims> ParsePayload(std::string_view payload) {
    // For "p1|app|1700" the separators are at 2 and 6, giving "p1", three characters from 3, and
    // "1700". A further '|' would land in the application id, where IsValidId refuses it.
    const auto first = payload.find('|');
    const auto last = payload.rfind('|');
    if (first == std::string_view::npos || first == last) return std::nullopt;
    TokenClaims claims;
    claims.playerId = std::string(payload.substr(0, first));
    claims.applicationId = std::string(payload.substr(first + 1, last - first - 1));
    const auto expiry = ParseUnixSeconds(payload.substr(last + 1));
    if (!expiry || !IsValidId(claims.playerId) || !IsValidId(claims.applicationId)) return std::nullopt;
    claims.expiresAt = *expiry;
    return claims;
}

} // namespace

std::string CreateMultiplayerToken(std::string_view secret, const TokenClaims& claims) {
    if (!IsValidId(claims.playerId) || !IsValidId(claims.applicationId)) {
        throw std::invalid_argument("token ids must be non-empty and free of '|'");
    }
    const std::string payload = claims.playerId + "|" + claims.applicationId + "|" + std::to_string(claims.expiresAt);
    return Base64UrlEncode(payload) + "." + Base64UrlEncode(HmacSha256(secret, payload));
}

std::optional<TokenClaims> VerifyMultiplayerToken(std::string_view secret, std::string_view token,
                                                  std::int64_t nowUnixSeconds) {
    const auto dot = token.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const auto payload = Base64UrlDecode(token.substr(0, dot));
    const auto signature = Base64UrlDecode(token.substr(dot + 1));
    if (!payload || !signature) return std::nullopt;
    // The signature covers the decoded payload, not its base64 text. Checking it before
    // ParsePayload means no claim is read from a payload the secret did not sign.
    if (!ConstantTimeEquals(*signature, HmacSha256(secret, *payload))) return std::nullopt;
    auto claims = ParsePayload(*payload);
    // The expiry second itself is already too late: a token with expiresAt 1700 passes at 1699 and
    // fails at 1700.
    if (!claims || nowUnixSeconds >= claims->expiresAt) return std::nullopt;
    return claims;
}

} // namespace Backend
