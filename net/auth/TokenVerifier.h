#pragma once
// The multiplayer token the backend issues:
//   base64url(payload) "." base64url(HMAC-SHA256(secret, payload))
// with payload "<player id>|<application id>|<expiry, unix seconds>".
#include <cstdint>
#include <string>
#include <string_view>

namespace Net {

struct TokenClaims {
    std::string playerId;
    std::string applicationId;
    std::int64_t expiresAt = 0; // unix seconds
};

enum class TokenError { None, NoSecret, Malformed, BadSignature, Expired, WrongApplication };

struct TokenCheck {
    TokenError error = TokenError::None;
    TokenClaims claims; // filled only when error is None
    bool Ok() const { return error == TokenError::None; }
    const char* Reason() const;
};

class TokenVerifier {
public:
    explicit TokenVerifier(std::string secret) : secret_(std::move(secret)) {}

    // An empty expectedApplication accepts any application id.
    TokenCheck Verify(std::string_view token, std::string_view expectedApplication, std::int64_t nowUnix) const;

    // Issues a token in the same format (the backend's own signer must agree
    // with this byte for byte; tests and the load driver use it).
    static std::string Issue(std::string_view secret, const TokenClaims& claims);
    // Signs a raw payload, whatever its shape.
    static std::string SignPayload(std::string_view secret, std::string_view payload);

private:
    std::string secret_;
};

} // namespace Net
