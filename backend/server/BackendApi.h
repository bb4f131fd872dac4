#pragma once

#include "backend/server/ApiResponse.h"
#include "backend/server/BackendConfig.h"
#include "backend/server/FeedbackFunctions.h"
#include "backend/store/BackendStore.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Backend {

// The service's requests, free of any transport: the HTTP server and the
// fuzz target both feed it. Every call but login needs the session ticket;
// the caller's identity comes from that ticket only. Never throws: faults
// become a logged 500 reply.
class BackendApi {
public:
    using Clock = std::function<std::int64_t()>; // unix seconds

    BackendApi(BackendStore& store, BackendConfig config, std::string tokenSecret, Clock clock = {});

    ApiResponse Handle(const std::string& method, const std::string& path, const std::string& sessionTicket,
                       const std::string& body);

    // GET /healthz: 200 {"status":"ok"} when the store answers a trivial query
    // and serviceProblem is empty, else 503 with the reason (never a secret).
    ApiResponse CheckHealth(const std::string& serviceProblem = {});
    // Whether path is one of the calls above (login included).
    static bool HasRoute(const std::string& path);

private:
    using Route = ApiResponse (BackendApi::*)(const nlohmann::json& body, const std::string& playerId);

    ApiResponse Dispatch(const std::string& method, const std::string& path, const std::string& sessionTicket,
                         const std::string& body);
    ApiResponse Login(const nlohmann::json& body);
    ApiResponse UpdateDisplayName(const nlohmann::json& body, const std::string& playerId);
    ApiResponse MultiplayerToken(const nlohmann::json& body, const std::string& playerId);
    ApiResponse Inventory(const nlohmann::json& body, const std::string& playerId);
    ApiResponse SubtractCurrency(const nlohmann::json& body, const std::string& playerId);
    ApiResponse TitleData(const nlohmann::json& body, const std::string& playerId);
    ApiResponse ReadOnlyData(const nlohmann::json& body, const std::string& playerId);
    ApiResponse ExecuteFunction(const nlohmann::json& body, const std::string& playerId);

    static Route FindRoute(const std::string& path);

    BackendStore& store_;
    BackendConfig config_;
    std::string tokenSecret_;
    Clock clock_;
    FeedbackFunctions functions_;
};

} // namespace Backend
