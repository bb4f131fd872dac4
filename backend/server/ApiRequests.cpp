/*
 * Checks request bodies and turns them into typed requests, or into a ready 400 reply that says
 * what was wrong. ParseBodyObject comes first and makes sure there is a JSON object; the other
 * parsers then look up their own members in it. Shared helpers return an error text, empty on
 * success, which the parsers wrap with Invalid(). Checking stops at the first problem, so a reply
 * names one fault at a time.
 */
#include "backend/server/ApiRequests.h"

#include "base/text/DisplayNameRules.h"

#include <limits>

namespace Backend {
namespace {

using nlohmann::json;

// Counted in bytes, not characters, so an id in a non-Latin script reaches the limit sooner.
constexpr std::size_t kMaxIdLength = 128;
constexpr std::size_t kMaxKeys = 100;

// The result converts to any Parsed<T>, so each parser can return it directly.
ApiResponse Invalid(const std::string& message) { return ApiResponse::Error(400, "invalid_request", message); }

// Reads a required string field; an error text when it is missing or not a string.
std::string RequireString(const json& body, const char* key, std::string& out) {
    const auto it = body.find(key);
    // The test for end() must come first, since that iterator may not be dereferenced. out is
    // written only when the field is a string.
    if (it == body.end() || !it->is_string()) return std::string("\"") + key + "\" must be a string";
    out = it->get<std::string>();
    return {};
}

// Adds the length rule to RequireString. When only the length is wrong, out already holds the
// refused text, so callers must look at the returned error before using it.
std::string RequireId(const json& body, const char* key, std::string& out) {
    if (auto error = RequireString(body, key, out); !error.empty()) return error;
    if (out.empty() || out.size() > kMaxIdLength) {
        return std::string("\"") + key + "\" must have 1 to " + std::to_string(kMaxIdLength) + " bytes";
    }
    return {};
}

} // namespace

std::string TrimText(const std::string& text) {
    static constexpr const char* kBlanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    // For "  ab " the first kept index is 2 and the last is 3, so 3 - 2 + 1 = 2 characters remain.
    // Text of blanks alone has returned above.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::size_t CountCharacters(const std::string& utf8) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é" (0xC3 0xA9) counts
    // once. The input is not checked for being valid UTF-8.
    for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
    return count;
}

Parsed<json> ParseBodyObject(const std::string& body) {
    if (body.empty()) return json::object();
    json parsed = json::parse(body, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, bad JSON yields a discarded value. Testing for it first gives it a
    // message of its own, apart from valid JSON that is no object.
    if (parsed.is_discarded()) return Invalid("the body is not valid JSON");
    if (!parsed.is_object()) return Invalid("the body must be a JSON object");
    return parsed;
}

Parsed<LoginRequest> ParseLoginRequest(const json& body) {
    LoginRequest request;
    if (auto error = RequireId(body, "custom_id", request.customId); !error.empty()) return Invalid(error);
    // Leaving the member out keeps the default false, so accounts are created only on request. An
    // explicit null is not a boolean and is refused.
    if (const auto it = body.find("create_account"); it != body.end()) {
        if (!it->is_boolean()) return Invalid("\"create_account\" must be true or false");
        request.createAccount = it->get<bool>();
    }
    return request;
}

Parsed<DisplayNameRequest> ParseDisplayNameRequest(const json& body) {
    std::string name;
    if (auto error = RequireString(body, "display_name", name); !error.empty()) return Invalid(error);
    // Trimmed before the check, so outer blanks do not count towards the length and the name
    // passed on is the very one that was checked.
    name = Base::DisplayNameRules::Trim(name);
    switch (Base::DisplayNameRules::Check(name)) {
    case Base::DisplayNameCheck::Ok: return DisplayNameRequest{name};
    case Base::DisplayNameCheck::Length:
        return ApiResponse::Error(400, "invalid_display_name", "Display name must be 3-25 characters");
    // Leaves the switch for the shared return below, which also gives the function a result on
    // every path.
    case Base::DisplayNameCheck::Characters: break;
    }
    return ApiResponse::Error(400, "invalid_display_name",
                              "Display name may not contain control or direction characters, nor be invisible");
}

Parsed<TokenRequest> ParseTokenRequest(const json& body) {
    TokenRequest request;
    if (auto error = RequireId(body, "application_id", request.applicationId); !error.empty()) return Invalid(error);
    // '|' separates the token's fields; allowing it would let one application
    // id pass for another.
    if (request.applicationId.find('|') != std::string::npos) return Invalid("\"application_id\" must not contain '|'");
    return request;
}

Parsed<SubtractRequest> ParseSubtractRequest(const json& body) {
    SubtractRequest request;
    if (auto error = RequireId(body, "currency", request.currency); !error.empty()) return Invalid(error);
    const auto it = body.find("amount");
    // Fractions and numbers written like 5.0 are refused along with strings.
    if (it == body.end() || !it->is_number_integer()) return Invalid("\"amount\" must be a whole number");
    // The parser stores non-negative integers as unsigned. Without this test 9223372036854775808
    // would turn negative in the conversion below and be reported as not positive.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
        return Invalid("\"amount\" is too large");
    }
    request.amount = it->get<std::int64_t>();
    // Zero and negative amounts stop here; subtracting a negative amount would add currency.
    if (request.amount <= 0) return Invalid("\"amount\" must be positive");
    return request;
}

Parsed<KeysRequest> ParseKeysRequest(const json& body) {
    KeysRequest request;
    const auto it = body.find("keys");
    // Missing and null both leave the list empty, which stands for all keys.
    if (it == body.end() || it->is_null()) return request;
    // The size is checked before anything is copied: 100 entries pass, 101 are refused.
    if (!it->is_array() || it->size() > kMaxKeys) {
        return Invalid("\"keys\" must be a list of at most " + std::to_string(kMaxKeys) + " strings");
    }
    for (const auto& key : *it) {
        if (!key.is_string()) return Invalid("\"keys\" must hold strings only");
        request.keys.push_back(key.get<std::string>());
    }
    return request;
}

Parsed<ExecuteRequest> ParseExecuteRequest(const json& body) {
    ExecuteRequest request;
    if (auto error = RequireId(body, "function_name", request.functionName); !error.empty()) return Invalid(error);
    // Taken over with any JSON type and left unchecked here. The function cannot tell an absent
    // parameter from an explicit null.
    if (const auto it = body.find("parameter"); it != body.end()) request.parameter = *it;
    return request;
}

} // namespace Backend
