#include "backend/server/BackendConfig.h"

#include <charconv>
#include <sstream>

namespace Backend {
namespace {

struct NumberKey {
    const char* key;
    std::int64_t BackendConfig::*field;
    std::int64_t least;
    std::int64_t most; // a typo must not ask for millions of threads or seconds
};

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kUnbounded = INT64_MAX;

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

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool ParseWhole(const std::string& text, std::int64_t& out) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

} // namespace

bool IsBackendSettingKey(const std::string& key) {
    return key == "metrics_bind" || TextField(key) != nullptr || FindNumberKey(key) != nullptr;
}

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
    std::int64_t number = 0;
    if (!ParseWhole(value, number) || number < entry->least) {
        return key + (entry->least > 0 ? " needs a positive whole number" : " needs a whole number, 0 or more");
    }
    if (number > entry->most) return key + " may be at most " + std::to_string(entry->most);
    config.*(entry->field) = number;
    return {};
}

ConfigParseResult ParseBackendConfig(const std::string& text) {
    ConfigParseResult result;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string trimmed = Trim(line.substr(0, line.find('#')));
        if (trimmed.empty()) continue;
        const auto equals = trimmed.find('=');
        const std::string where = "line " + std::to_string(number) + ": ";
        if (equals == std::string::npos) {
            result.errors.push_back(where + "expected key = value");
            continue;
        }
        // The value itself is never echoed: it may be the secret.
        const std::string error =
            ApplyBackendSetting(result.config, Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1)));
        if (!error.empty()) result.errors.push_back(where + error);
    }
    return result;
}

} // namespace Backend
