#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Backend {

using CurrencyMap = std::map<std::string, std::int64_t>;
using DataMap = std::map<std::string, std::string>;

struct LoginResult {
    std::string playerId;
    bool newlyCreated = false;
    std::optional<std::string> displayName; // none when the player has not chosen one
    CurrencyMap currencies;                 // by code, e.g. "GD"
};

// A failure raised inside a server-side function (the call itself worked).
struct ScriptError {
    std::string error;
    std::string message;
    std::string stackTrace;
};

// The whole reply of a function: a refusal the function reports inside its
// result (e.g. {"error": "not_authorized"}) stays in `result` for the caller
// to read.
struct ExecuteFunctionResult {
    nlohmann::json result;
    std::optional<ScriptError> error;
};

} // namespace Backend
