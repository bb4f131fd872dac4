#pragma once

#include "backend/server/BackendConfig.h"

#include <string>

namespace Backend {

// The token HMAC key: the configured auth_secret, else the bytes of
// <dataFolder>/auth_secret, which is created on first start from 32 secure
// random bytes (written as 64 hex digits, mode 0600). Throws
// std::runtime_error when the file can be neither read nor created.
std::string LoadOrCreateAuthSecret(const BackendConfig& config, const std::string& dataFolder);

} // namespace Backend
