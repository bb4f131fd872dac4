/*
 * Builds the backend from its settings in order of dependence: secret, store, API, then one or two
 * HTTP servers, each running on a thread of its own. Both servers get the same API and metrics
 * object, and both ask ServiceProblem about the other services of the process. Binding happens on
 * the caller's thread, so a port that cannot be had is known before Start returns. Stop tells the
 * servers to end and then waits for their threads.
 */
#include "apps/emberwild-server/BackendServiceRunner.h"

#include "backend/server/AuthSecret.h"
#include "backend/server/BackendApi.h"
#include "backend/server/BackendLog.h"
#include "backend/server/BackendMetrics.h"
#include "backend/server/HttpBackendServer.h"
#include "backend/store/PostgresStore.h"
#include "backend/store/SqliteStore.h"

#include <filesystem>
#include <iostream>

namespace Emberwild::Server {

// The metrics object is made here rather than in Start, so AddMetricsSource works before the
// servers exist.
BackendServiceRunner::BackendServiceRunner(Options options)
    : options_(std::move(options)), metrics_(std::make_shared<Backend::BackendMetrics>()) {}

// Destroying a std::thread that is still joinable ends the process, so the threads have to be
// joined before the members go.
BackendServiceRunner::~BackendServiceRunner() { Stop(); }

void BackendServiceRunner::Start() {
    const Backend::BackendConfig& config = options_.config;
    // Comes first because the secret and the SQLite store are both placed in this folder.
    std::filesystem::create_directories(options_.dataFolder);
    std::string secret = Backend::LoadOrCreateAuthSecret(config, options_.dataFolder);
    if (config.postgresUrl) {
        store_ = std::make_unique<Backend::PostgresStore>(*config.postgresUrl);
    } else {
        store_ = std::make_unique<Backend::SqliteStore>(Backend::SqliteStore::PathInDataFolder(options_.dataFolder));
    }
    // The API is given the store by reference and the servers are given the API. The members are
    // declared in that order too, so destruction takes the servers down first and the store after
    // them.
    api_ = std::make_unique<Backend::BackendApi>(*store_, config, std::move(secret));

    auto settings = Backend::HttpBackendServer::FromConfig(config, options_.bindAddress, options_.port);
    settings.serviceProblem = [this] { return ServiceProblem(); };
    server_ = std::make_unique<Backend::HttpBackendServer>(*api_, settings, metrics_);
    // Bind returns the port in use, which differs from the option when that is 0; the lines
    // printed below need the real one.
    const int port = server_->Bind();
    // A negative port means no separate metrics server; 0 still starts one.
    if (config.metricsPort >= 0) {
        auto monitoring = Backend::HttpBackendServer::ForMetrics(config);
        monitoring.serviceProblem = settings.serviceProblem;
        metricsServer_ = std::make_unique<Backend::HttpBackendServer>(*api_, monitoring, metrics_);
        const int metricsPort = metricsServer_->Bind();
        std::cout << "metrics listening on " << config.metricsBind << ":" << metricsPort << std::endl;
        Backend::Log(Backend::LogLevel::Info,
                     "metrics listening on " + config.metricsBind + ":" + std::to_string(metricsPort));
        metricsThread_ = std::thread([this] { metricsServer_->Run(); });
    }
    const char* scheme = server_->UsesTls() ? " (HTTPS)" : "";
    std::cout << "backend listening on " << options_.bindAddress << ":" << port << scheme << std::endl;
    Backend::Log(Backend::LogLevel::Info, "listening on " + options_.bindAddress + ":" + std::to_string(port) + scheme);
    thread_ = std::thread([this] { server_->Run(); });
}

void BackendServiceRunner::Stop() {
    // Both servers are told to stop before any join, because a join would otherwise wait for a Run
    // that nobody has asked to end. The checks let this run when Start was never called or failed
    // halfway.
    if (server_) server_->Stop();
    if (metricsServer_) metricsServer_->Stop();
    if (thread_.joinable()) thread_.join();
    if (metricsThread_.joinable()) metricsThread_.join();
}

void BackendServiceRunner::AddMetricsSource(std::function<std::string()> source) {
    metrics_->AddSource(std::move(source));
}

void BackendServiceRunner::WatchService(std::string name, std::function<bool()> running) {
    std::lock_guard lock(watchedMutex_);
    watched_.emplace_back(std::move(name), std::move(running));
}

std::string BackendServiceRunner::ServiceProblem() {
    std::lock_guard lock(watchedMutex_);
    // The first service found not running names the problem, and an empty text means there is
    // none. The callbacks run with watchedMutex_ held, so one that called WatchService would
    // deadlock.
    for (const auto& [name, running] : watched_) {
        if (!running()) return name + " is not running";
    }
    return {};
}

} // namespace Emberwild::Server
