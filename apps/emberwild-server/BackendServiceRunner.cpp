#include "apps/emberwild-server/BackendServiceRunner.h"

#include "backend/server/AuthSecret.h"
#include "backend/server/BackendApi.h"
#include "backend/server/BackendLog.h"
#include "backend/server/HttpBackendServer.h"
#include "backend/store/PostgresStore.h"
#include "backend/store/SqliteStore.h"

#include <filesystem>
#include <iostream>

namespace Emberwild::Server {

BackendServiceRunner::BackendServiceRunner(Options options) : options_(std::move(options)) {}

BackendServiceRunner::~BackendServiceRunner() { Stop(); }

void BackendServiceRunner::Start() {
    const Backend::BackendConfig& config = options_.config;
    std::filesystem::create_directories(options_.dataFolder);
    std::string secret = Backend::LoadOrCreateAuthSecret(config, options_.dataFolder);
    if (config.postgresUrl) {
        store_ = std::make_unique<Backend::PostgresStore>(*config.postgresUrl);
    } else {
        store_ = std::make_unique<Backend::SqliteStore>(Backend::SqliteStore::PathInDataFolder(options_.dataFolder));
    }
    api_ = std::make_unique<Backend::BackendApi>(*store_, config, std::move(secret));

    Backend::HttpBackendServer::Settings settings;
    settings.bindAddress = options_.bindAddress;
    settings.port = options_.port;
    settings.maxBodyBytes = static_cast<std::size_t>(config.maxBodyBytes);
    settings.workerThreads = static_cast<std::size_t>(config.workerThreads);
    server_ = std::make_unique<Backend::HttpBackendServer>(*api_, settings);
    const int port = server_->Bind();
    std::cout << "backend listening on " << options_.bindAddress << ":" << port << std::endl;
    Backend::Log(Backend::LogLevel::Info, "listening on " + options_.bindAddress + ":" + std::to_string(port));
    thread_ = std::thread([this] { server_->Run(); });
}

void BackendServiceRunner::Stop() {
    if (server_) server_->Stop();
    if (thread_.joinable()) thread_.join();
}

} // namespace Emberwild::Server
