#include "backend/server/BackendLog.h"
#include "backend/server/HttpBackendServer.h"
#include "backend/store/SqliteStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace Backend {
namespace {

TEST(HttpBackendServer, WarnsAtStartWhenServingPlainHttpBeyondLoopback) {
    SqliteStore store(":memory:");
    BackendApi api(store, BackendConfig{}, "test-secret-0123456789abcdef0123");
    const std::pair<const char*, bool> cases[] = {{"127.0.0.1", false}, {"0.0.0.0", true}};
    for (const auto& [address, warns] : cases) {
        std::vector<std::string> lines;
        SetLogSink([&](LogLevel, const std::string& text) { lines.push_back(text); });
        HttpBackendServer::Settings settings;
        settings.bindAddress = address;
        HttpBackendServer server(api, settings);
        EXPECT_GT(server.Bind(), 0) << address;
        SetLogSink({});
        const bool warned = !lines.empty() && lines[0].find("serving plain HTTP on") != std::string::npos;
        EXPECT_EQ(warned, warns) << address;
    }
}

} // namespace
} // namespace Backend
