#pragma once

#include "backend/server/BackendApi.h"

#include <atomic>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace Backend {

// Serves a BackendApi over HTTP/JSON: POST /client/<call> and GET /healthz.
// The session ticket travels in the X-Session header.
class HttpBackendServer {
public:
    struct Settings {
        std::string bindAddress = "127.0.0.1";
        int port = 0;                     // 0: any free port
        std::size_t maxBodyBytes = 65536; // larger bodies get 413
        std::size_t workerThreads = 16;
        int ioTimeoutSeconds = 10; // per read and per write on a connection
    };

    HttpBackendServer(BackendApi& api, Settings settings);
    ~HttpBackendServer();
    HttpBackendServer(const HttpBackendServer&) = delete;
    HttpBackendServer& operator=(const HttpBackendServer&) = delete;

    // Binds the socket; returns the port, throws std::runtime_error when the
    // address cannot be bound. Connections queue until Run() starts.
    int Bind();
    // Serves until Stop(); call from the thread that should run the accept loop.
    void Run();
    // Safe from any thread, also before Run().
    void Stop();

private:
    void InstallRoutes();

    BackendApi& api_;
    Settings settings_;
    std::unique_ptr<httplib::Server> server_;
    std::atomic<int> listenSocket_{-1};
    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequested_{false};
};

} // namespace Backend
