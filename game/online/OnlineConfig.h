#pragma once
// Where the game goes online: the room server and its application id, the
// backend's address and title id, and the authorities a private HTTPS
// backend is checked against. `key = value` lines:
//   server = HOST:PORT, application_id = ID, backend_url = URL,
//   title_id = ID, ca_cert_file = FILE.pem
#include <string>
#include <vector>

#include "backend/client/BackendClient.h"
#include "net/client/ClientSettings.h"

namespace Emberwild {

struct OnlineConfig {
    Net::ClientSettings network;
    Backend::BackendClientSettings backend; // an empty title id plays offline

    // False when the file cannot be read or a line was refused (each refusal
    // is in `errors`); the lines that were good are taken.
    bool Load(const std::string& path, std::vector<std::string>& errors);
    // "none" plays offline; anything else must be an http(s) address.
    bool SetBackend(const std::string& value, std::string& error);
};

} // namespace Emberwild
