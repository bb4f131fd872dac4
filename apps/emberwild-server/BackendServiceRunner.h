#pragma once

#include "backend/server/BackendConfig.h"

#include <memory>
#include <string>
#include <thread>

namespace Backend {
class BackendStore;
class BackendApi;
class HttpBackendServer;
} // namespace Backend

namespace Emberwild::Server {

// Runs the HTTP backend inside emberwild-server on its own threads, so the
// room server can share the process.
class BackendServiceRunner {
public:
    struct Options {
        std::string bindAddress = "127.0.0.1";
        int port = 0; // 0: any free port, printed at start
        std::string dataFolder;
        Backend::BackendConfig config;
    };

    explicit BackendServiceRunner(Options options);
    ~BackendServiceRunner();

    // Opens the store (creating the data folder and the token secret when
    // missing), binds, prints "backend listening on ADDR:PORT" and starts
    // serving. Throws std::runtime_error with a readable reason.
    void Start();
    void Stop();

private:
    Options options_;
    std::unique_ptr<Backend::BackendStore> store_;
    std::unique_ptr<Backend::BackendApi> api_;
    std::unique_ptr<Backend::HttpBackendServer> server_;
    std::thread thread_;
};

} // namespace Emberwild::Server
