/*
 * Starts real HTTP servers on an in-memory store to check two things around their lifetime: the
 * warning about plain HTTP when the address is not loopback, and a prompt shutdown while a client
 * keeps its connection open. Bind comes first and returns the port, Run then serves until Stop is
 * called from another thread.
 */
#include "backend/server/HttpBackendServer.h"
#include "backend/store/SqliteStore.h"
#include "base/log/LogCapture.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <future>

namespace Backend {
namespace {

TEST(HttpBackendServer, WarnsAtStartWhenServingPlainHttpBeyondLoopback) {
    SqliteStore store(":memory:");
    BackendApi api(store, BackendConfig{}, "test-secret-0123456789abcdef0123");
    const std::pair<const char*, bool> cases[] = {{"127.0.0.1", false}, {"0.0.0.0", true}};
    for (const auto& [address, warns] : cases) {
        Base::Log::SetEcho(false);
        // Created before the server and anew for each address, so it holds the lines of this one
        // start and the count of 1 is exact.
        Base::LogCapture capture;
        HttpBackendServer::Settings settings;
        settings.bindAddress = address;
        HttpBackendServer server(api, settings);
        EXPECT_GT(server.Bind(), 0) << address;
        const bool warned = capture.Count(Base::LogLevel::Warning, "serving plain HTTP on") == 1;
        EXPECT_EQ(warned, warns) << address;
    }
}

// Stop() must not wait out the grace period for connections that merely
// idle between requests: those close at once, and Run() returns.
TEST(HttpBackendServer, StopClosesIdleKeptAliveConnectionsAtOnce) {
    Base::Log::SetEcho(false);
    SqliteStore store(":memory:");
    BackendApi api(store, BackendConfig{}, "test-secret-0123456789abcdef0123");
    HttpBackendServer::Settings settings;
    // Much longer than the 20 seconds waited below, so a Stop() that sat out the grace period
    // would fail the test.
    settings.shutdownGrace = std::chrono::seconds(60);
    HttpBackendServer server(api, settings);
    const int port = server.Bind();
    auto serving = std::async(std::launch::async, [&] { server.Run(); });
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    // Leaves the connection open but idle, which is the state Stop() has to deal with.
    const auto first = client.Get("/healthz");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    server.Stop();
    EXPECT_EQ(serving.wait_for(std::chrono::seconds(20)), std::future_status::ready)
        << "Run() waited for an idle client";
}

} // namespace
} // namespace Backend
