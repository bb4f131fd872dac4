#include "tests/backend/integration/HeldSockets.h"
#include "tests/backend/integration/TestProcess.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

namespace Backend::Testing {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

struct Timed {
    int status = 0;
    double milliseconds = 0;
    std::string body;
};

Timed TimedRequest(const std::string& baseUrl, const std::string& path, const std::string& body = {}) {
    httplib::Client http(baseUrl);
    http.set_read_timeout(10, 0);
    const auto start = Clock::now();
    const auto reply = body.empty() ? http.Get(path) : http.Post(path, body, "application/json");
    const double took = Milliseconds(Clock::now() - start).count();
    return reply ? Timed{reply->status, took, reply->body} : Timed{0, took, {}};
}

// 1,000 idle and 1,000 slow sockets from other addresses must neither stall
// a login nor the health check, and the server must shed every one of them
// by its deadline or to make room, counting each in /metrics. Once with the
// per-address limit doing the shedding, once with only the total limit.
TEST(HeldSockets, LoginAndHealthAnswerPromptlyWhileTwoThousandSocketsAreHeld) {
    constexpr int kHeld = 2000;
    constexpr double kStalled = 1000.0; // milliseconds
    if (HeldSockets::RaiseOpenFilesLimit() < 2 * kHeld + 200) GTEST_SKIP() << "open-files hard limit too low";
    struct Case {
        const char* name;
        const char* limits;
    };
    const Case cases[] = {
        {"per-address limit", "max_connections_per_address = 16\nmax_connections = 4096\n"},
        {"total limit only", "max_connections_per_address = 0\nmax_connections = 1500\n"},
    };
    for (const Case& c : cases) {
        TempFolder scratch;
        const auto config = scratch.Path() / "server.conf";
        std::ofstream(config) << c.limits << "request_head_timeout_seconds = 2\n";
        ServerProcess server(scratch.Path() / "data", scratch.Path(), {"--config", config.string()});
        const std::string url = server.BaseUrl();

        HeldSockets held(server.Port(), HeldSockets::Plan{});
        ASSERT_EQ(held.Opened(), kHeld);
        std::this_thread::sleep_for(std::chrono::milliseconds(600)); // accepted, and the slow ones dripping
        for (int attempt = 0; attempt < 3; ++attempt) {
            const Timed login =
                TimedRequest(url, "/client/login_custom_id",
                             R"({"custom_id":"held-)" + std::to_string(attempt) + R"(","create_account":true})");
            // A server that serves held sockets before new ones answers only
            // as they reach the 2 s head deadline; half of it tells that
            // apart from a loaded machine's slowness.
            EXPECT_EQ(login.status, 200) << c.name;
            EXPECT_LT(login.milliseconds, kStalled) << c.name;
            const Timed health = TimedRequest(url, "/healthz");
            EXPECT_EQ(health.status, 200) << c.name;
            EXPECT_LT(health.milliseconds, kStalled) << c.name;
        }

        EXPECT_EQ(held.AwaitClosedByServer(std::chrono::seconds(5)), kHeld) << c.name;
        const std::string metrics = TimedRequest(url, "/metrics").body;
        const auto refusals = [&](const char* cause) {
            return MetricValue(metrics, std::string("emberwild_backend_refusals_total{cause=\"") + cause + "\"}");
        };
        EXPECT_GT(refusals("head_deadline"), 0) << metrics;
        EXPECT_EQ(refusals("head_deadline") + refusals("address_limit") + refusals("server_limit"), kHeld) << metrics;
        EXPECT_EQ(MetricValue(metrics, "emberwild_backend_open_connections"), 1) << "only the scrape itself";
        EXPECT_EQ(MetricValue(metrics, "emberwild_backend_logins_total"), 3);
        // One line per address and minute, not one per refusal.
        const std::string log = server.ErrorOutput();
        std::size_t lines = 0;
        for (auto at = log.find("refused 127.0.0."); at != std::string::npos;
             at = log.find("refused 127.0.0.", at + 1)) {
            ++lines;
        }
        EXPECT_GT(lines, 0u) << c.name;
        EXPECT_LE(lines, 40u) << c.name << "\n" << log.substr(0, 4000);
    }
}

// A burst beyond the per-address limit from one address: connections are
// shed (oldest idle first) while their requests may already be on the way,
// and the server must stay sound: no crash, a clean stop, health still 200.
TEST(HeldSockets, BurstBeyondThePerAddressLimitShedsConnectionsAndTheServerStaysSound) {
    TempFolder scratch;
    const auto config = scratch.Path() / "server.conf";
    std::ofstream(config) << "max_connections_per_address = 8\n";
    ServerProcess server(scratch.Path() / "data", scratch.Path(), {"--config", config.string()});
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 200; ++i) {
        clients.emplace_back([&, i] {
            const Timed login =
                TimedRequest(server.BaseUrl(), "/client/login_custom_id",
                             R"({"custom_id":"burst-)" + std::to_string(i % 20) + R"(","create_account":true})");
            if (login.status == 200) ++answered;
        });
    }
    for (auto& client : clients) client.join();
    EXPECT_GT(answered, 0);
    const Timed metrics = TimedRequest(server.BaseUrl(), "/metrics");
    EXPECT_EQ(metrics.status, 200);
    EXPECT_EQ(MetricValue(metrics.body, "emberwild_backend_logins_total"), answered.load());
    EXPECT_EQ(TimedRequest(server.BaseUrl(), "/healthz").status, 200);
    EXPECT_EQ(server.Stop(), 0) << server.ErrorOutput().substr(0, 4000);
}

} // namespace
} // namespace Backend::Testing
