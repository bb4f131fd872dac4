#include "backend/server/BackendConfig.h"

#include "base/settings/SettingValues.h"

#include <limits>

namespace Backend {
namespace {

constexpr std::int64_t kMaxWorkerThreads = 256;

bool ParsePositive(const std::string& text, std::int64_t& out) {
    const auto value = Base::SettingValues::Number<std::int64_t>(text, 1, std::numeric_limits<std::int64_t>::max());
    if (value) out = *value;
    return value.has_value();
}

} // namespace

bool IsBackendSettingKey(const std::string& key) {
    return key == "auth_secret" || key == "postgres_url" || key == "token_lifetime_seconds" ||
           key == "session_lifetime_seconds" || key == "max_body_bytes" || key == "worker_threads";
}

std::string ApplyBackendSetting(BackendConfig& config, const std::string& key, const std::string& value) {
    if (key == "auth_secret" || key == "postgres_url") {
        if (value.empty()) return key + " must not be empty";
        (key == "auth_secret" ? config.authSecret : config.postgresUrl) = value;
        return {};
    }
    std::int64_t* target = key == "token_lifetime_seconds"     ? &config.tokenLifetimeSeconds
                           : key == "session_lifetime_seconds" ? &config.sessionLifetimeSeconds
                           : key == "max_body_bytes"           ? &config.maxBodyBytes
                           : key == "worker_threads"           ? &config.workerThreads
                                                               : nullptr;
    if (target == nullptr) return "unknown key '" + key + "'";
    if (!ParsePositive(value, *target)) return key + " needs a positive whole number";
    // Each worker is a thread; a typo must not ask for millions of them.
    if (target == &config.workerThreads && *target > kMaxWorkerThreads) {
        *target = BackendConfig{}.workerThreads;
        return "worker_threads may be at most " + std::to_string(kMaxWorkerThreads);
    }
    return {};
}

} // namespace Backend
