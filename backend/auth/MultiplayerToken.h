#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Backend {

// The room server's admission token:
//   token   = base64url(payload) "." base64url(HMAC-SHA256(secret, payload))
//   payload = <player_id> "|" <application_id> "|" <expiry, unix seconds>
// Neither id may contain '|', so a payload has exactly one reading.
struct TokenClaims {
    std::string playerId;
    std::string applicationId;
    std::int64_t expiresAt = 0; // unix seconds; the token is valid while now < expiresAt
};

// Throws std::invalid_argument when an id is empty or contains '|'.
std::string CreateMultiplayerToken(std::string_view secret, const TokenClaims& claims);

// The claims when the signature matches, the payload is well formed and
// now < expiry; nothing otherwise.
std::optional<TokenClaims> VerifyMultiplayerToken(std::string_view secret, std::string_view token,
                                                  std::int64_t nowUnixSeconds);

} // namespace Backend
