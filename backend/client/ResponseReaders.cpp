/*
 * Converts parsed reply bodies into typed results, checking presence and type before each value is
 * taken. Field() finds a member and WrongType() reports a mismatch, so most errors name the member
 * at fault. The larger readers are put together from the smaller ones, and a single bad entry
 * rejects the whole reply instead of giving a partial result.
 */
#include "backend/client/ResponseReaders.h"

#include <stdexcept>

namespace Backend {
namespace {

using nlohmann::json;

// The returned reference points into reply and lives only as long as it does. A member that is
// present but null is returned too, so callers decide whether null is acceptable.
const json& Field(const json& reply, const char* key) {
    if (!reply.is_object() || !reply.contains(key))
        throw std::runtime_error(std::string("reply lacks \"") + key + "\"");
    return reply.at(key);
}

// Being noreturn, it lets the readers go straight on to the conversion after a failed type check.
[[noreturn]] void WrongType(const char* key) {
    throw std::runtime_error(std::string("reply field \"") + key + "\" has the wrong type");
}

} // namespace

std::string ReadStringField(const json& reply, const char* key) {
    const json& value = Field(reply, key);
    if (!value.is_string()) WrongType(key);
    return value.get<std::string>();
}

std::int64_t ReadIntegerField(const json& reply, const char* key) {
    const json& value = Field(reply, key);
    // Accepts JSON integers only; 5.0 is a floating-point number and is refused.
    if (!value.is_number_integer()) WrongType(key);
    return value.get<std::int64_t>();
}

CurrencyMap ReadCurrencies(const json& reply) {
    CurrencyMap currencies;
    const json& value = Field(reply, "currencies");
    if (!value.is_object()) WrongType("currencies");
    for (const auto& [code, amount] : value.items()) {
        // The error names "currencies" as a whole, not the code whose amount was wrong.
        if (!amount.is_number_integer()) WrongType("currencies");
        currencies[code] = amount.get<std::int64_t>();
    }
    return currencies;
}

DataMap ReadData(const json& reply) {
    DataMap data;
    const json& value = Field(reply, "data");
    if (!value.is_object()) WrongType("data");
    for (const auto& [key, text] : value.items()) {
        if (!text.is_string()) WrongType("data");
        data[key] = text.get<std::string>();
    }
    return data;
}

LoginResult ReadLoginResult(const json& reply) {
    LoginResult result;
    result.playerId = ReadStringField(reply, "player_id");
    const json& created = Field(reply, "newly_created");
    if (!created.is_boolean()) WrongType("newly_created");
    result.newlyCreated = created.get<bool>();
    // The member must be present even for a player without a name: null leaves displayName empty,
    // while a missing member or another type is an error.
    const json& name = Field(reply, "display_name");
    if (name.is_string())
        result.displayName = name.get<std::string>();
    else if (!name.is_null())
        WrongType("display_name");
    // Gets the whole reply, because ReadCurrencies looks up its own member.
    result.currencies = ReadCurrencies(reply);
    return result;
}

ExecuteFunctionResult ReadExecuteFunctionResult(const json& reply) {
    ExecuteFunctionResult result;
    // Copied whatever its type, null included, since its shape is up to the called function.
    result.result = Field(reply, "result");
    const json& error = Field(reply, "error");
    if (error.is_object()) {
        // Parts missing from the error object become empty strings, so a short error report is
        // still passed on.
        result.error =
            ScriptError{error.value("error", ""), error.value("message", ""), error.value("stack_trace", "")};
    } else if (!error.is_null()) {
        WrongType("error");
    }
    return result;
}

} // namespace Backend
