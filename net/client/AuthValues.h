#pragma once
#include <map>
#include <string>

namespace Net {

enum class AuthType : std::uint8_t { None = 0, Custom = 1 };

// Custom authentication: the backend's player id and token, carried to the
// server in the hello ("username" and "token" parameters).
struct AuthValues {
    AuthType type = AuthType::None;
    std::string userId;
    std::map<std::string, std::string> parameters;
};

} // namespace Net
