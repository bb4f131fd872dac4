/*
 * Builds the two kinds of reply: a 200 with the caller's body, or a given status with an error
 * code and message as JSON.
 */
#include "backend/server/ApiResponse.h"

namespace Backend {

ApiResponse ApiResponse::Ok(nlohmann::json body) { return ApiResponse{200, std::move(body)}; }

ApiResponse ApiResponse::Error(int status, const std::string& code, const std::string& message) {
    return ApiResponse{status, nlohmann::json{{"error", code}, {"message", message}}};
}

} // namespace Backend
