/*
 * Maps setting names to BackendConfig fields and checks each value before storing it. Text keys
 * and number keys are found through pointers to members, so one routine can fill every field they
 * name; metrics_bind is handled by itself because its field is a plain string. IsBackendSettingKey
 * and ApplyBackendSetting use the same lookups and therefore agree on which keys exist.
 */
#include "backend/server/BackendConfig.h"

#include "base/settings/SettingValues.h"

#include <limits>

namespace Backend {
namespace {

// One numeric setting with its inclusive bounds. A least of 0 or 1 also decides the wording of the
// error.
struct NumberKey {
    const char* key;
    std::int64_t BackendConfig::*field;
    std::int64_t least;
    std::int64_t most; // a typo must not ask for millions of threads or seconds
};

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kUnbounded = std::numeric_limits<std::int64_t>::max();

// A row here is enough to make a numeric key both recognised and applied.
constexpr NumberKey kNumberKeys[] = {
    {"token_lifetime_seconds", &BackendConfig::tokenLifetimeSeconds, 1, kUnbounded},
    {"session_lifetime_seconds", &BackendConfig::sessionLifetimeSeconds, 1, kUnbounded},
    {"max_body_bytes", &BackendConfig::maxBodyBytes, 1, kUnbounded},
    {"worker_threads", &BackendConfig::workerThreads, 1, 256},
    {"request_head_timeout_seconds", &BackendConfig::requestHeadTimeoutSeconds, 1, kDay},
    {"request_body_timeout_seconds", &BackendConfig::requestBodyTimeoutSeconds, 1, kDay},
    {"keep_alive_timeout_seconds", &BackendConfig::keepAliveTimeoutSeconds, 1, kDay},
    {"max_connections", &BackendConfig::maxConnections, 1, 1000000},
    {"max_connections_per_address", &BackendConfig::maxConnectionsPerAddress, 0, 1000000},
    {"shutdown_grace_seconds", &BackendConfig::shutdownGraceSeconds, 0, kDay},
    {"metrics_port", &BackendConfig::metricsPort, 0, 65535},
};

// Yields which member to set, not a value, so the caller can apply it to its own config; null
// means this is not a text key.
std::optional<std::string> BackendConfig::*TextField(const std::string& key) {
    if (key == "auth_secret") return &BackendConfig::authSecret;
    if (key == "postgres_url") return &BackendConfig::postgresUrl;
    if (key == "tls_cert_file") return &BackendConfig::tlsCertFile;
    if (key == "tls_key_file") return &BackendConfig::tlsKeyFile;
    return nullptr;
}

const NumberKey* FindNumberKey(const std::string& key) {
    for (const NumberKey& entry : kNumberKeys) {
        if (key == entry.key) return &entry;
    }
    return nullptr;
}

} // namespace

bool IsBackendSettingKey(const std::string& key) {
    return key == "metrics_bind" || TextField(key) != nullptr || FindNumberKey(key) != nullptr;
}

// On error the config is left unchanged, since each field is assigned only after its checks.
std::string ApplyBackendSetting(BackendConfig& config, const std::string& key, const std::string& value) {
    if (key == "metrics_bind") {
        if (value.empty()) return key + " must not be empty";
        config.metricsBind = value;
        return {};
    }
    if (const auto field = TextField(key)) {
        if (value.empty()) return key + " must not be empty";
        config.*field = value;
        return {};
    }
    const NumberKey* entry = FindNumberKey(key);
    if (entry == nullptr) return "unknown key '" + key + "'";
    // Parsing accepts the full 64-bit range so that the bounds below can give their own messages.
    // For worker_threads, "0" needs a positive number, while "300" may be at most 256.
    const auto whole = Base::SettingValues::Number<std::int64_t>(value, std::numeric_limits<std::int64_t>::min(),
                                                                 std::numeric_limits<std::int64_t>::max());
    // Text that is no number shares the message for too small a value. A metrics_port of -1 also
    // fails here, so that default is reached only by leaving the key out.
    if (!whole || *whole < entry->least) {
        return key + (entry->least > 0 ? " needs a positive whole number" : " needs a whole number, 0 or more");
    }
    if (*whole > entry->most) return key + " may be at most " + std::to_string(entry->most);
    config.*(entry->field) = *whole;
    return {};
}

} // namespace Backend
