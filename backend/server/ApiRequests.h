#pragma once

#include "backend/server/ApiResponse.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Backend {

// The typed forms of the request bodies. Each parser either yields the
// request or the 400 reply that explains what was wrong; none throws.
template <class T> using Parsed = std::variant<T, ApiResponse>;

struct LoginRequest {
    std::string customId;
    bool createAccount = false;
};
struct DisplayNameRequest {
    std::string displayName; // trimmed, 3 to 25 characters
};
struct TokenRequest {
    std::string applicationId;
};
struct SubtractRequest {
    std::string currency;
    std::int64_t amount = 0; // > 0
};
struct KeysRequest {
    std::vector<std::string> keys; // empty: all keys
};
struct ExecuteRequest {
    std::string functionName;
    nlohmann::json parameter; // null when absent
};

// An empty body counts as {}; anything but a JSON object is refused.
Parsed<nlohmann::json> ParseBodyObject(const std::string& body);

Parsed<LoginRequest> ParseLoginRequest(const nlohmann::json& body);
Parsed<DisplayNameRequest> ParseDisplayNameRequest(const nlohmann::json& body);
Parsed<TokenRequest> ParseTokenRequest(const nlohmann::json& body);
Parsed<SubtractRequest> ParseSubtractRequest(const nlohmann::json& body);
Parsed<KeysRequest> ParseKeysRequest(const nlohmann::json& body);
Parsed<ExecuteRequest> ParseExecuteRequest(const nlohmann::json& body);

// Trims blanks at both ends and counts UTF-8 code points.
std::string TrimText(const std::string& text);
std::size_t CountCharacters(const std::string& utf8);

} // namespace Backend
