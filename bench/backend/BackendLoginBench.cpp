// Scenario driver: N clients on loopback, each repeating login + multiplayer
// token against the real HTTP service on a SQLite file, one new connection
// per request as the game's client library makes them. Prints pairs per
// second for 1 client (the baseline, same process) and for N, and the same
// number of store-free requests as the transport's ceiling.
//
// usage: backend_login_bench [--clients N (16)] [--seconds S (3)]
#include "backend/server/BackendApi.h"
#include "backend/server/BackendLog.h"
#include "backend/server/HttpBackendServer.h"
#include "backend/store/SqliteStore.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct RoundStats {
    long pairs = 0;
    long failures = 0;
    double seconds = 0;
};

// Prints the first failure's reason, so a failure count has an explanation.
bool Succeeded(const httplib::Result& reply) {
    if (reply && reply->status == 200) return true;
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true)) {
        std::fprintf(stderr, "first failure: %s\n",
                     reply ? ("HTTP " + std::to_string(reply->status)).c_str()
                           : httplib::to_string(reply.error()).c_str());
    }
    return false;
}

// Two store-free requests: the HTTP and connection cost alone, as a ceiling.
bool TwoHealthChecks(const std::string& baseUrl, const std::string&) {
    for (int i = 0; i < 2; ++i) {
        httplib::Client http(baseUrl);
        if (!Succeeded(http.Get("/healthz"))) return false;
    }
    return true;
}

// One login + token; false when either call failed.
bool LoginAndToken(const std::string& baseUrl, const std::string& customId) {
    httplib::Client login(baseUrl);
    const auto session = login.Post("/client/login_custom_id",
                                    R"({"custom_id":")" + customId + R"(","create_account":true})", "application/json");
    if (!Succeeded(session)) return false;
    const auto ticket = nlohmann::json::parse(session->body).value("session_ticket", "");
    httplib::Client token(baseUrl);
    const auto reply = token.Post("/client/multiplayer_token", {{"X-Session", ticket}}, R"({"application_id":"bench"})",
                                  "application/json");
    return Succeeded(reply);
}

RoundStats RunRound(const std::string& baseUrl, int clients, double seconds,
                    bool (*pair)(const std::string&, const std::string&) = LoginAndToken) {
    std::atomic<long> pairs{0};
    std::atomic<long> failures{0};
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            for (long i = 0; Clock::now() < end; ++i) {
                // A few accounts per client, so logins mostly find an existing one.
                const std::string id =
                    "bench-" + std::to_string(clients) + "-" + std::to_string(c) + "-" + std::to_string(i % 8);
                (pair(baseUrl, id) ? pairs : failures)++;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    return {pairs, failures, std::chrono::duration<double>(Clock::now() - start).count()};
}

} // namespace

int main(int argc, char** argv) {
    int clients = 16;
    double seconds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--clients") clients = std::max(1, std::atoi(argv[i + 1]));
        if (flag == "--seconds") seconds = std::max(0.1, std::atof(argv[i + 1]));
    }
    if (!std::getenv("EW_BENCH_LOG")) Base::Log::SetEcho(false);
    const auto folder = std::filesystem::temp_directory_path() / ("ew-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        Backend::SqliteStore store(Backend::SqliteStore::PathInDataFolder(folder.string()));
        Backend::BackendApi api(store, Backend::BackendConfig{}, "bench-secret-0123456789abcdef");
        Backend::HttpBackendServer::Settings settings;
        settings.workerThreads = static_cast<std::size_t>(clients);
        Backend::HttpBackendServer server(api, settings);
        const std::string baseUrl = "http://127.0.0.1:" + std::to_string(server.Bind());
        std::thread serving([&] { server.Run(); });

        const RoundStats baseline = RunRound(baseUrl, 1, seconds);
        const RoundStats loaded = RunRound(baseUrl, clients, seconds);
        const RoundStats ceiling = RunRound(baseUrl, clients, seconds, TwoHealthChecks);
        const double baseRate = baseline.pairs / baseline.seconds;
        const double loadRate = loaded.pairs / loaded.seconds;
        std::printf("clients  login+token pairs/s  requests/s  failures\n");
        std::printf("%7d  %19.0f  %10.0f  %8ld\n", 1, baseRate, 2 * baseRate, baseline.failures);
        std::printf("%7d  %19.0f  %10.0f  %8ld\n", clients, loadRate, 2 * loadRate, loaded.failures);
        std::printf("%d clients, 2 x /healthz instead (transport ceiling): %.0f pairs/s\n", clients,
                    ceiling.pairs / ceiling.seconds);
        std::printf("speed-up with %d clients: %.2fx\n", clients, baseRate > 0 ? loadRate / baseRate : 0.0);
        server.Stop();
        serving.join();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
