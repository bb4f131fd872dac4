/*
 * Helpers between the HTTP layer and the API: they sort a request by method and path, give it a
 * bounded metrics label and build error and JSON bodies. ClassifyRoute compares whole paths, so
 * the query must be cut off with PathOf first.
 */
#include "backend/server/HttpRoutes.h"

#include "backend/server/BackendApi.h"

namespace Backend {

// Without a '?', find returns npos and substr clamps it to the whole target; "/metrics?x=1" gives
// "/metrics".
std::string_view PathOf(std::string_view target) { return target.substr(0, target.find('?')); }

RouteKind ClassifyRoute(std::string_view method, std::string_view path) {
    if (method == "GET" && path == "/healthz") return RouteKind::Health;
    if (method == "GET" && path == "/metrics") return RouteKind::Metrics;
    constexpr std::string_view kPrefix = "/client/";
    // The bare prefix names no call, so "/client/" alone is NotFound, as is GET on an API path.
    if (method != "POST" || !path.starts_with(kPrefix) || path.size() == kPrefix.size()) return RouteKind::NotFound;
    for (const char c : path.substr(kPrefix.size())) {
        if (!(c >= 'a' && c <= 'z') && c != '_') return RouteKind::NotFound;
    }
    return RouteKind::Api;
}

std::string MetricsRoute(RouteKind kind, const std::string& path) {
    switch (kind) {
    case RouteKind::Health: return "/healthz";
    case RouteKind::Metrics: return "/metrics";
    case RouteKind::Api: return BackendApi::HasRoute(path) ? path : "other";
    case RouteKind::NotFound: return "other";
    }
    return "other";
}

std::string JsonText(const ApiResponse& response) {
    return response.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

ApiResponse Refusal(int status) {
    // Statuses other than 413 and 404 keep their number but share the code bad_request.
    const char* code = status == 413 ? "body_too_large" : status == 404 ? "not_found" : "bad_request";
    return ApiResponse::Error(status, code, "The request was refused.");
}

} // namespace Backend
