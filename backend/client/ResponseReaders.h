#pragma once

#include "backend/client/BackendResults.h"

#include <nlohmann/json.hpp>

namespace Backend {

// Turn reply bodies into results. Each throws std::runtime_error naming the
// field when the reply does not have the expected shape.
LoginResult ReadLoginResult(const nlohmann::json& reply);
std::string ReadStringField(const nlohmann::json& reply, const char* key);
std::int64_t ReadIntegerField(const nlohmann::json& reply, const char* key);
CurrencyMap ReadCurrencies(const nlohmann::json& reply);
DataMap ReadData(const nlohmann::json& reply);
ExecuteFunctionResult ReadExecuteFunctionResult(const nlohmann::json& reply);

} // namespace Backend
