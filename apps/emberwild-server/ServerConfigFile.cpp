#include "apps/emberwild-server/ServerConfigFile.h"

#include <filesystem>
#include <fstream>

namespace Emberwild::Server {
namespace {

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::string Apply(ServerConfig& config, const std::string& key, const std::string& value) {
    std::string error;
    if (key == "auth_secret") {
        config.rooms.Apply(key, value, error);
        return error.empty() ? Backend::ApplyBackendSetting(config.backend, key, value) : error;
    }
    if (Backend::IsBackendSettingKey(key)) return Backend::ApplyBackendSetting(config.backend, key, value);
    config.rooms.Apply(key, value, error);
    return error;
}

} // namespace

bool LoadServerConfigFile(const std::string& path, ServerConfig& config, std::vector<std::string>& errors) {
    std::ifstream in(path);
    // A folder opens as an empty stream; it must not pass for a config file.
    if (!in || std::filesystem::is_directory(path)) {
        errors.push_back("cannot read config file " + path);
        return false;
    }
    const std::size_t before = errors.size();
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string text = Trim(line.substr(0, line.find('#')));
        if (text.empty()) continue;
        const auto eq = text.find('=');
        const std::string error =
            eq == std::string::npos ? "expected 'key = value'" : Apply(config, Trim(text.substr(0, eq)), Trim(text.substr(eq + 1)));
        if (!error.empty()) errors.push_back(path + ":" + std::to_string(number) + ": " + error);
    }
    return errors.size() == before;
}

} // namespace Emberwild::Server
