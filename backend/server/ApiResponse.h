#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace Backend {

// What a request yields, independent of the HTTP layer. Failures carry
// {"error": code, "message": text} and a 4xx/5xx status.
struct ApiResponse {
    int status = 200;
    nlohmann::json body = nlohmann::json::object();

    static ApiResponse Ok(nlohmann::json body);
    static ApiResponse Error(int status, const std::string& code, const std::string& message);
    bool IsError() const { return status >= 400; }
};

} // namespace Backend
