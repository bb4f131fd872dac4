/*
 * Builds the error value for failed backend calls, including the one-line report for logs.
 */
#include "backend/client/BackendError.h"

namespace Backend {

BackendError BackendError::Make(const std::string& call, int httpStatus, std::string error, std::string message) {
    BackendError result;
    result.httpStatus = httpStatus;
    // Built before the moves below empty its sources. Status 0 drops the HTTP part:
    // "/client/inventory failed: not_configured - TitleId not configured".
    result.report = call + " failed: " + (httpStatus > 0 ? "HTTP " + std::to_string(httpStatus) + " " : "") + error +
                    (message.empty() ? "" : " - " + message);
    result.error = std::move(error);
    result.message = std::move(message);
    return result;
}

} // namespace Backend
