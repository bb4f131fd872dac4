/*
 * Sorts each key and value of a config text into the room settings or the backend settings and
 * hands back the reason when one is refused. The two entry points share Apply and differ only in
 * whether KeyValueFile gets a path or an open stream.
 */
#include "apps/emberwild-server/ServerConfigFile.h"

#include "base/settings/KeyValueFile.h"

namespace Emberwild::Server {
namespace {

std::string Apply(ServerConfig& config, const std::string& key, const std::string& value) {
    std::string error;
    // Tested before the general backend check, so that the key cannot go to one side alone. If the
    // room settings refuse the value, the backend is not given it.
    if (key == "auth_secret") {
        config.rooms.Apply(key, value, error);
        return error.empty() ? Backend::ApplyBackendSetting(config.backend, key, value) : error;
    }
    if (Backend::IsBackendSettingKey(key)) return Backend::ApplyBackendSetting(config.backend, key, value);
    // Keys the backend does not claim end up here, so the room settings also have the last word on
    // unknown ones.
    config.rooms.Apply(key, value, error);
    return error;
}

} // namespace

bool LoadServerConfigFile(const std::string& path, ServerConfig& config, std::vector<std::string>& errors) {
    return Base::KeyValueFile::Load(
        path, [&config](const std::string& key, const std::string& value) { return Apply(config, key, value); },
        errors);
}

bool ReadServerConfig(std::istream& in, const std::string& source, ServerConfig& config,
                      std::vector<std::string>& errors) {
    return Base::KeyValueFile::Read(
        in, source, [&config](const std::string& key, const std::string& value) { return Apply(config, key, value); },
        errors);
}

} // namespace Emberwild::Server
