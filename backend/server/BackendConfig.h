#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Backend {

// Settings of the service, from the server's `key = value` file (shared
// with the room service, so both derive the same auth_secret). Keys:
//   auth_secret              text used as the token HMAC key; when absent the
//                            key is <data>/auth_secret, generated on first start
//   token_lifetime_seconds   = 3600   lifetime of a multiplayer token
//   session_lifetime_seconds = 86400  lifetime of a session ticket
//   max_body_bytes           = 65536  larger request bodies are refused
//   worker_threads           = 16     request threads of the HTTP server (1 to 256)
//   postgres_url             libpq connection text; when set the store is that
//                            PostgreSQL database instead of <data>/backend.sqlite
struct BackendConfig {
    std::optional<std::string> authSecret;
    std::optional<std::string> postgresUrl; // may hold a password: never logged
    std::int64_t tokenLifetimeSeconds = 3600;
    std::int64_t sessionLifetimeSeconds = 86400;
    std::int64_t maxBodyBytes = 65536;
    std::int64_t workerThreads = 16;
};

// The server's one config file (read by Base::KeyValueFile) hands each line
// here: whether a key is one of the above, and applying one setting (returns
// an error text, empty when applied; the value is never echoed, it may be
// the secret).
bool IsBackendSettingKey(const std::string& key);
std::string ApplyBackendSetting(BackendConfig& config, const std::string& key, const std::string& value);

} // namespace Backend
