#pragma once

#include "backend/server/BackendApi.h"
#include "backend/server/BackendMetrics.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Backend {

// Serves a BackendApi over HTTP/JSON, or HTTPS when given a certificate:
// POST /client/<call>, GET /healthz and GET /metrics. The session ticket
// travels in the X-Session header. One I/O thread reads and writes every
// connection, each within its deadlines, so idle or slow clients cost a
// socket each and never a thread; API calls run on a small pool, and
// /healthz on its own thread, ahead of any queued store work.
class HttpBackendServer {
public:
    struct Settings {
        std::string bindAddress = "127.0.0.1";
        int port = 0;                     // 0: any free port
        std::size_t maxBodyBytes = 65536; // larger bodies get 413
        std::size_t workerThreads = 2;    // store work
        std::chrono::seconds headTimeout{10};
        std::chrono::seconds bodyTimeout{30}; // also for sending the reply
        std::chrono::seconds keepAliveTimeout{15};
        std::size_t maxConnections = 4096;
        std::size_t maxConnectionsPerAddress = 64; // 0: no limit
        std::chrono::seconds shutdownGrace{10};    // Stop() lets requests in flight finish this long
        std::optional<std::string> tlsCertFile;    // PEM; with tlsKeyFile the server speaks HTTPS only
        std::optional<std::string> tlsKeyFile;
        bool serveApi = true;     // false: a monitoring port, /healthz and /metrics only
        bool serveMetrics = true; // false when the metrics have a port of their own
        // Called for each /healthz on the probe thread: why a service of the
        // process is not running, empty when all are.
        std::function<std::string()> serviceProblem;
    };

    // The transport settings a config file gives (the API port's; the
    // metrics port's come from Settings::ForMetrics).
    static Settings FromConfig(const BackendConfig& config, std::string bindAddress, int port);
    // For metrics_port: /healthz and /metrics only, plain HTTP.
    static Settings ForMetrics(const BackendConfig& config);

    // metrics: where the figures go; the server's own when none is given.
    HttpBackendServer(BackendApi& api, Settings settings, std::shared_ptr<BackendMetrics> metrics = {});
    ~HttpBackendServer();
    HttpBackendServer(const HttpBackendServer&) = delete;
    HttpBackendServer& operator=(const HttpBackendServer&) = delete;

    // Binds the socket; returns the port, throws std::runtime_error when the
    // address cannot be bound or the TLS files not loaded. Connections queue
    // until Run() starts.
    int Bind();
    // Serves until Stop() and its grace period are over; call from the
    // thread that should do the I/O.
    void Run();
    // Safe from any thread, also before Run(): accepts no more connections,
    // closes the idle ones and lets requests in flight finish.
    void Stop();

    bool UsesTls() const { return settings_.tlsCertFile.has_value(); }
    BackendMetrics& Metrics() { return *metrics_; }

private:
    class Io; // the Asio side, kept out of this header

    Settings settings_;
    std::shared_ptr<BackendMetrics> metrics_;
    std::unique_ptr<Io> io_;
    std::atomic<bool> stopRequested_{false};
};

} // namespace Backend
