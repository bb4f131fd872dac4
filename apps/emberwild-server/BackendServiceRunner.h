#pragma once

#include "backend/server/BackendConfig.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Backend {
class BackendStore;
class BackendApi;
class BackendMetrics;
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
    // missing), binds, prints "backend listening on ADDR:PORT" (and
    // "metrics listening on ADDR:PORT" with metrics_port) and starts
    // serving. Throws std::runtime_error with a readable reason.
    void Start();
    // Lets requests in flight finish within shutdown_grace_seconds.
    void Stop();

    // Another service of the process: /healthz answers 503 while running()
    // is false. Safe to call while serving.
    void WatchService(std::string name, std::function<bool()> running);
    // More lines for /metrics from another service of the process, asked
    // for at every scrape.
    void AddMetricsSource(std::function<std::string()> source);

private:
    std::string ServiceProblem();

    Options options_;
    std::shared_ptr<Backend::BackendMetrics> metrics_;
    std::unique_ptr<Backend::BackendStore> store_;
    std::unique_ptr<Backend::BackendApi> api_;
    std::unique_ptr<Backend::HttpBackendServer> server_;
    std::unique_ptr<Backend::HttpBackendServer> metricsServer_;
    std::thread thread_;
    std::thread metricsThread_;
    std::mutex watchedMutex_;
    std::vector<std::pair<std::string, std::function<bool()>>> watched_; // guarded by watchedMutex_
};

} // namespace Emberwild::Server
