#pragma once

#include "backend/server/ApiResponse.h"

#include <string>
#include <string_view>

namespace Backend {

// Which handler a request goes to. The API's own paths are checked by
// BackendApi; here only the shape /client/<lowercase and _> is.
enum class RouteKind { Health, Metrics, Api, NotFound };

RouteKind ClassifyRoute(std::string_view method, std::string_view path);
// The target without its query string.
std::string_view PathOf(std::string_view target);
// The label of a path in the metrics: known routes by name, the rest "other",
// so made-up paths cannot grow the metrics without bound.
std::string MetricsRoute(RouteKind kind, const std::string& path);
// The reply body; a bad byte in a stored text is replaced, not fatal.
std::string JsonText(const ApiResponse& response);
// The error every request the routes do not take gets (unknown path, too
// large or unreadable): the same JSON error form as the API's.
ApiResponse Refusal(int status);

} // namespace Backend
