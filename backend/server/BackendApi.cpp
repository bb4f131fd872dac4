/*
 * Turns one request, given as method, path, session ticket and body text, into one ApiResponse
 * without knowing how it was transported. Handle wraps Dispatch, which picks the route, checks the
 * method, parses the body and, except for login and the health check, resolves the ticket to a
 * player id before calling the handler. Handlers check the body with a parser, ask the store or
 * the feedback functions, and shape the result as JSON. A client has to log in first, because that
 * creates the session the other calls are looked up by.
 */
#include "backend/server/BackendApi.h"

#include "backend/auth/Crypto.h"
#include "base/auth/MultiplayerToken.h"
#include "base/codec/Base64Url.h"
#include "backend/server/ApiRequests.h"
#include "backend/server/BackendLog.h"

#include <chrono>
#include <utility>

namespace Backend {
namespace {

using nlohmann::json;

std::int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Starting from an explicit object makes an empty map come out as {}; a default json would be
// null.
json ToJson(const Currencies& currencies) {
    json out = json::object();
    for (const auto& [code, amount] : currencies) out[code] = amount;
    return out;
}

json ToJson(const StringMap& data) {
    json out = json::object();
    for (const auto& [key, value] : data) out[key] = value;
    return out;
}

// No error becomes JSON null, so the "error" key of an execute_function reply is present either
// way.
json ToJson(const std::optional<FunctionError>& error) {
    if (!error) return nullptr;
    return json{{"error", error->error}, {"message", error->message}, {"stack_trace", error->stackTrace}};
}

// Runs a parsed request, or passes the parser's refusal through.
template <class T, class Body> ApiResponse WithParsed(Parsed<T> parsed, Body&& body) {
    // The variant holds either a refusal or a T, so once the refusal is ruled out std::get cannot
    // throw.
    if (auto* refusal = std::get_if<ApiResponse>(&parsed)) return *refusal;
    return body(std::get<T>(parsed));
}

} // namespace

// store_ is a reference, so the store must outlive this object. An empty clock falls back to
// system time; passing one lets the caller control session and token expiry.
BackendApi::BackendApi(BackendStore& store, BackendConfig config, std::string tokenSecret, Clock clock)
    : store_(store),
      config_(config),
      tokenSecret_(std::move(tokenSecret)),
      clock_(clock ? std::move(clock) : Clock(SystemNow)),
      functions_(store) {}

ApiResponse BackendApi::Handle(const std::string& method, const std::string& path, const std::string& sessionTicket,
                               const std::string& body) {
    ApiResponse response;
    try {
        response = Dispatch(method, path, sessionTicket, body);
    } catch (const std::exception& e) {
        // The exception text goes to the log only; the client gets a fixed message that reveals
        // nothing about the fault.
        Log(LogLevel::Error, method + " " + path + " failed: " + e.what());
        return ApiResponse::Error(500, "internal", "The request could not be completed.");
    }
    // Refusals are returned, not thrown, so they arrive here. A POST to /client/foo logs "POST
    // /client/foo refused (404): No such endpoint."
    if (response.IsError()) {
        Log(LogLevel::Warning, method + " " + path + " refused (" + std::to_string(response.status) +
                                   "): " + response.body.value("message", ""));
    }
    return response;
}

// The match is exact, so a trailing slash or a query string finds nothing. Login is not in the
// table because its handler takes no player id and does not fit Route; HasRoute and Dispatch test
// for it separately.
BackendApi::Route BackendApi::FindRoute(const std::string& path) {
    static const std::pair<const char*, Route> kRoutes[] = {
        {"/client/update_display_name", &BackendApi::UpdateDisplayName},
        {"/client/multiplayer_token", &BackendApi::MultiplayerToken},
        {"/client/inventory", &BackendApi::Inventory},
        {"/client/subtract_currency", &BackendApi::SubtractCurrency},
        {"/client/title_data", &BackendApi::TitleData},
        {"/client/read_only_data", &BackendApi::ReadOnlyData},
        {"/client/execute_function", &BackendApi::ExecuteFunction},
    };
    for (const auto& [name, route] : kRoutes) {
        if (path == name) return route;
    }
    return nullptr;
}

bool BackendApi::HasRoute(const std::string& path) {
    return path == "/client/login_custom_id" || FindRoute(path) != nullptr;
}

// The path is judged before the method: GET /client/foo gives 404, GET /client/inventory gives
// 405. The health check comes ahead of both tests and so answers any method.
ApiResponse BackendApi::Dispatch(const std::string& method, const std::string& path, const std::string& sessionTicket,
                                 const std::string& body) {
    if (path == "/healthz") return CheckHealth();
    const bool isLogin = path == "/client/login_custom_id";
    const Route route = isLogin ? nullptr : FindRoute(path);
    if (!isLogin && route == nullptr) return ApiResponse::Error(404, "not_found", "No such endpoint.");
    if (method != "POST") return ApiResponse::Error(405, "method_not_allowed", "Use POST.");

    // The body is parsed before the session is looked up, so a malformed one is refused without a
    // store query, whether or not a ticket was sent.
    auto parsedBody = ParseBodyObject(body);
    if (auto* refusal = std::get_if<ApiResponse>(&parsedBody)) return *refusal;
    const json& object = std::get<json>(parsedBody);
    if (isLogin) return Login(object);

    if (sessionTicket.empty()) return ApiResponse::Error(401, "not_authenticated", "The X-Session header is missing.");
    // Sessions are stored under the ticket's hash, so the same Sha256 as in Login must be applied
    // here. The current time goes along for the expiry check.
    const auto playerId = store_.SessionPlayer(Sha256(sessionTicket), clock_());
    if (!playerId) return ApiResponse::Error(401, "not_authenticated", "The session ticket is unknown or expired.");
    // The player id comes from the session, so a handler must not take one from the body.
    return (this->*route)(object, *playerId);
}

ApiResponse BackendApi::CheckHealth(const std::string& serviceProblem) {
    // A problem reported by the caller settles the answer, and the store is not pinged.
    if (!serviceProblem.empty()) return ApiResponse::Error(503, "unavailable", serviceProblem);
    try {
        store_.Ping();
    } catch (const std::exception& e) {
        // The detail may name hosts or files: it goes to the log, not the reply.
        Log(LogLevel::Error, std::string("health check: the store does not answer: ") + e.what());
        return ApiResponse::Error(503, "unavailable", "the store does not answer");
    }
    return ApiResponse::Ok(json{{"status", "ok"}});
}

// Looks up or creates the account, then opens a session for it. An unknown custom id yields no
// outcome when the request does not ask for an account to be created, and the client gets a 404.
ApiResponse BackendApi::Login(const json& body) {
    return WithParsed(ParseLoginRequest(body), [&](const LoginRequest& request) {
        const auto outcome = store_.LoginCustomId(request.customId, request.createAccount);
        if (!outcome) return ApiResponse::Error(404, "account_not_found", "No account has this custom id.");
        // The plain ticket leaves only in this reply, as the store is given its hash; a client
        // that loses it has to log in again.
        const std::string ticket = Base::Base64Url::Encode(RandomBytes(32));
        // The expiry is an absolute time: a login at clock 1000 with the default lifetime of 86400
        // gives 87400.
        store_.CreateSession(Sha256(ticket), outcome->player.id, clock_() + config_.sessionLifetimeSeconds);
        // The custom id works as the player's password: only the player id is logged.
        Log(LogLevel::Info, "login of player " + outcome->player.id + (outcome->newlyCreated ? " (new account)" : ""));
        const auto& name = outcome->player.displayName;
        return ApiResponse::Ok(json{{"player_id", outcome->player.id},
                                    {"session_ticket", ticket},
                                    {"newly_created", outcome->newlyCreated},
                                    {"display_name", name ? json(*name) : json(nullptr)},
                                    {"currencies", ToJson(store_.GetCurrencies(outcome->player.id))}});
    });
}

ApiResponse BackendApi::UpdateDisplayName(const json& body, const std::string& playerId) {
    return WithParsed(ParseDisplayNameRequest(body), [&](const DisplayNameRequest& request) {
        store_.SetDisplayName(playerId, request.displayName);
        return ApiResponse::Ok(json{{"display_name", request.displayName}});
    });
}

ApiResponse BackendApi::MultiplayerToken(const json& body, const std::string& playerId) {
    return WithParsed(ParseTokenRequest(body), [&](const TokenRequest& request) {
        // At clock 1000 with the default 3600 seconds the token expires at 4600. Nothing is
        // written to the store for it.
        const std::int64_t expiry = clock_() + config_.tokenLifetimeSeconds;
        const std::string token = Base::MultiplayerToken::Issue(playerId, request.applicationId, expiry, tokenSecret_);
        return ApiResponse::Ok(json{{"token", token}});
    });
}

// The body is not used, but Dispatch has already parsed it and refused a malformed one.
ApiResponse BackendApi::Inventory(const json&, const std::string& playerId) {
    return ApiResponse::Ok(json{{"currencies", ToJson(store_.GetCurrencies(playerId))}});
}

ApiResponse BackendApi::SubtractCurrency(const json& body, const std::string& playerId) {
    return WithParsed(ParseSubtractRequest(body), [&](const SubtractRequest& request) {
        // The store compares and subtracts in one call; checking the balance here first would
        // leave a gap for a concurrent request. With a balance of 5 and an amount of 8 the reply
        // reads "Balance 5 is below 8."
        const auto outcome = store_.SubtractCurrency(playerId, request.currency, request.amount);
        if (outcome.status == SubtractStatus::InsufficientFunds) {
            return ApiResponse::Error(400, "insufficient_funds",
                                      "Balance " + std::to_string(outcome.balance) + " is below " +
                                          std::to_string(request.amount) + ".");
        }
        return ApiResponse::Ok(json{{"balance", outcome.balance}});
    });
}

// Title data does not depend on the player; the unused parameter is there to match Route.
ApiResponse BackendApi::TitleData(const json& body, const std::string&) {
    return WithParsed(ParseKeysRequest(body), [&](const KeysRequest& request) {
        return ApiResponse::Ok(json{{"data", ToJson(store_.GetTitleData(request.keys))}});
    });
}

ApiResponse BackendApi::ReadOnlyData(const json& body, const std::string& playerId) {
    return WithParsed(ParseKeysRequest(body), [&](const KeysRequest& request) {
        return ApiResponse::Ok(json{{"data", ToJson(store_.GetReadOnlyData(playerId, request.keys))}});
    });
}

// A function that fails still gets an Ok reply with its "error" filled in, so Handle does not log
// it as a refusal. Only a bad request or an exception changes the status.
ApiResponse BackendApi::ExecuteFunction(const json& body, const std::string& playerId) {
    return WithParsed(ParseExecuteRequest(body), [&](const ExecuteRequest& request) {
        const FunctionOutcome outcome = functions_.Execute(request.functionName, request.parameter, playerId);
        return ApiResponse::Ok(json{{"result", outcome.result}, {"error", ToJson(outcome.error)}});
    });
}

} // namespace Backend
