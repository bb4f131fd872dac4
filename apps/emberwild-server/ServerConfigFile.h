#pragma once
// The one --config file of emberwild-server: each `key = value` line goes to
// the service that knows the key; auth_secret goes to both, since the
// backend signs with it what the room service checks.
#include <istream>
#include <string>
#include <vector>

#include "backend/server/BackendConfig.h"
#include "net/server/ServerSettings.h"

namespace Emberwild::Server {

struct ServerConfig {
    // The game's kick is logged by default (logged_rpcs replaces the list).
    Net::ServerSettings rooms = [] {
        Net::ServerSettings settings;
        settings.loggedRpcs = {"KickRPC"};
        return settings;
    }();
    Backend::BackendConfig backend;
};

// Every line that is not understood is reported as "FILE:LINE: reason"
// (values are never echoed); false when there was any.
bool LoadServerConfigFile(const std::string& path, ServerConfig& config, std::vector<std::string>& errors);
// The same reading of text already open (`source` names it in the errors).
bool ReadServerConfig(std::istream& in, const std::string& source, ServerConfig& config,
                      std::vector<std::string>& errors);

} // namespace Emberwild::Server
