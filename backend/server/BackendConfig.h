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
//   worker_threads           = 2      threads doing store work (1 to 256); both stores serialise
//                                     their queries, so more threads mostly wait on each other
//   request_head_timeout_seconds = 10 a request's line and headers must arrive within this
//   request_body_timeout_seconds = 30 its body, and the reply's sending, within this
//   keep_alive_timeout_seconds   = 15 an idle kept-alive connection is closed after this
//   max_connections          = 4096   open connections in all; when full the oldest idle one is closed
//   max_connections_per_address = 64  the same per client address (0: no limit)
//   shutdown_grace_seconds   = 10     on stop, requests in flight get this long to finish
//   tls_cert_file, tls_key_file       PEM files; when both are set the backend speaks HTTPS only
//   metrics_port                      serve GET /metrics (and /healthz) on this port instead of
//                                     the backend's; 0 picks a free one; absent: the backend's port
//   metrics_bind             = 127.0.0.1  the address of metrics_port
//   postgres_url             libpq connection text; when set the store is that
//                            PostgreSQL database instead of <data>/backend.sqlite
struct BackendConfig {
    std::optional<std::string> authSecret;
    std::optional<std::string> postgresUrl; // may hold a password: never logged
    std::int64_t tokenLifetimeSeconds = 3600;
    std::int64_t sessionLifetimeSeconds = 86400;
    std::int64_t maxBodyBytes = 65536;
    std::int64_t workerThreads = 2;
    std::int64_t requestHeadTimeoutSeconds = 10;
    std::int64_t requestBodyTimeoutSeconds = 30;
    std::int64_t keepAliveTimeoutSeconds = 15;
    std::int64_t maxConnections = 4096;
    std::int64_t maxConnectionsPerAddress = 64; // 0: no limit
    std::int64_t shutdownGraceSeconds = 10;
    std::optional<std::string> tlsCertFile;
    std::optional<std::string> tlsKeyFile;
    std::int64_t metricsPort = -1; // -1: metrics on the backend's own port
    std::string metricsBind = "127.0.0.1";
};

// The server's one config file (read by Base::KeyValueFile) hands each line
// here: whether a key is one of the above, and applying one setting (returns
// an error text, empty when applied; the value is never echoed, it may be
// the secret).
bool IsBackendSettingKey(const std::string& key);
std::string ApplyBackendSetting(BackendConfig& config, const std::string& key, const std::string& value);

} // namespace Backend
