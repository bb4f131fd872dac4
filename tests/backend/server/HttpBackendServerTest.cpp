#include "backend/server/HttpBackendServer.h"
#include "backend/store/SqliteStore.h"
#include "base/log/LogCapture.h"

#include <gtest/gtest.h>

namespace Backend {
namespace {

TEST(HttpBackendServer, WarnsAtStartWhenServingPlainHttpBeyondLoopback) {
    SqliteStore store(":memory:");
    BackendApi api(store, BackendConfig{}, "test-secret-0123456789abcdef0123");
    const std::pair<const char*, bool> cases[] = {{"127.0.0.1", false}, {"0.0.0.0", true}};
    for (const auto& [address, warns] : cases) {
        Base::Log::SetEcho(false);
        Base::LogCapture capture;
        HttpBackendServer::Settings settings;
        settings.bindAddress = address;
        HttpBackendServer server(api, settings);
        EXPECT_GT(server.Bind(), 0) << address;
        const bool warned = capture.Count(Base::LogLevel::Warning, "serving plain HTTP on") == 1;
        EXPECT_EQ(warned, warns) << address;
    }
}

} // namespace
} // namespace Backend
