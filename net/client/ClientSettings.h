#pragma once
// Where and how the client connects. Read from "key = value" lines:
//   server = HOST:PORT            (default 127.0.0.1:5056)
//   application_id = TEXT
//   region = NAME                 (default region for ConnectUsingSettings)
//   region.NAME = HOST:PORT       (one line per named region)
//   send_rate = HZ                (observed streams, default 10)
//   max_message_bytes = BYTES     (default 65536; the server's own limit wins)
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Net {

struct Endpoint {
    std::string host = "127.0.0.1";
    std::uint16_t port = 5056;
};

struct ClientSettings {
    Endpoint server;
    std::string applicationId;
    std::string region;
    std::map<std::string, Endpoint> regions;
    double sendRate = 10.0;                  // stream updates per second
    std::size_t maxMessageBytes = 64 * 1024; // bytes
    std::uint32_t connectTimeoutMs = 5000;

    bool LoadFile(const std::string& path, std::vector<std::string>& errors);
    bool Apply(const std::string& key, const std::string& value, std::string& error);
    // "--server HOST:PORT", "--app-id ID", "--region NAME" override the file.
    bool ApplyArguments(const std::vector<std::string>& args, std::vector<std::string>& errors);
    static bool ParseEndpoint(const std::string& text, Endpoint& out);
};

} // namespace Net
