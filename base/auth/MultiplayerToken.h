#pragma once
// The room service's admission token, issued by the backend and checked by
// the room server with the secret both share:
//   token   = base64url(payload) "." base64url(HMAC-SHA256(secret, payload))
//   payload = <player id> "|" <application id> "|" <expiry, unix seconds>
// Neither id may be empty or contain '|', so a payload has exactly one
// reading, and the strict base64url gives a token exactly one spelling.
#include <cstdint>
#include <string>
#include <string_view>

namespace Base {

struct TokenClaims {
    std::string playerId;
    std::string applicationId;
    std::int64_t expiresAt = 0; // unix seconds; valid while now < expiresAt
};

enum class TokenError { None, NoSecret, Malformed, BadSignature, Expired, WrongApplication };

struct TokenCheck {
    TokenError error = TokenError::None;
    TokenClaims claims; // filled only when error is None
    bool Ok() const { return error == TokenError::None; }
    // A sentence for the refused client and the log; never holds the token.
    const char* Reason() const;
};

class MultiplayerToken {
public:
    // Throws std::invalid_argument when an id is empty or contains '|'.
    static std::string Issue(std::string_view playerId, std::string_view applicationId, std::int64_t expiry,
                             std::string_view secret);

    // The signature is checked (in constant time) before the payload is
    // believed. An empty applicationId accepts any application.
    static TokenCheck Verify(std::string_view token, std::string_view applicationId, std::int64_t now,
                             std::string_view secret);

    // Signs a payload of any shape; tests build well-signed refusals with it.
    static std::string SignPayload(std::string_view payload, std::string_view secret);
};

} // namespace Base
