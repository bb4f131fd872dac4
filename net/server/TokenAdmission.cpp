/*
 * Decides a hello in fixed order: authentication switched off, token present, token verified, user
 * id matching; the first check that fails supplies the refusal, and nothing after it runs.
 */
#include "net/server/TokenAdmission.h"

#include "base/auth/MultiplayerToken.h"

namespace Net {

TokenAdmission TokenAdmission::Check(const Hello& hello, const ServerSettings& settings, std::string_view secret,
                                     std::int64_t now) {
    if (!settings.authRequired) return {hello.userId, {}};
    const auto token = hello.authParameters.find("token");
    if (hello.authType != 1 || token == hello.authParameters.end() || token->second.empty())
        return {{}, "authentication is required and no token was sent"};
    const Base::TokenCheck check = Base::MultiplayerToken::Verify(token->second, settings.applicationId, now, secret);
    if (!check.Ok()) return {{}, check.Reason()};
    // An empty id is accepted because the token supplies it; a hello naming "b" with a token for
    // "a" is refused.
    if (!hello.userId.empty() && hello.userId != check.claims.playerId)
        return {{}, "the user id does not match the authentication token"};
    return {check.claims.playerId, {}};
}

} // namespace Net
