#pragma once
// The room server's decision on the credentials of a hello: who the client
// is, or why it is refused. Kept apart from the connection so the exact set
// of tokens the service admits can be checked without a socket.
#include <cstdint>
#include <string>
#include <string_view>

#include "net/protocol/Messages.h"
#include "net/server/ServerSettings.h"

namespace Net {

struct TokenAdmission {
    std::string userId;  // the token's player id (the hello's when authentication is off)
    std::string refusal; // empty when admitted; the text the client and the log get

    bool Admitted() const { return refusal.empty(); }

    // `secret` is the one the settings resolve to; `now` in unix seconds.
    static TokenAdmission Check(const Hello& hello, const ServerSettings& settings, std::string_view secret,
                                std::int64_t now);
};

} // namespace Net
