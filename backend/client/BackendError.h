#pragma once

#include <string>

namespace Backend {

// Why a backend call failed: the server refused it (httpStatus >= 400, with
// its error code), the transport failed (httpStatus 0), or the client is not
// configured (error "not_configured").
struct BackendError {
    int httpStatus = 0;
    std::string error;   // machine-readable code, e.g. "insufficient_funds"
    std::string message; // one line for the player or a status text
    std::string report;  // the full text for logs: call, status, code and message

    static BackendError Make(const std::string& call, int httpStatus, std::string error, std::string message);
    const std::string& GenerateErrorReport() const { return report; }
};

} // namespace Backend
