#include "backend/server/BackendConfig.h"

#include <charconv>
#include <sstream>

namespace Backend {
namespace {

constexpr std::int64_t kMaxWorkerThreads = 256;

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool ParsePositive(const std::string& text, std::int64_t& out) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value <= 0) return false;
    out = value;
    return true;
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
