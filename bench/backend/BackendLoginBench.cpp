// Scenario driver: clients on loopback repeating login + multiplayer token
// against the real HTTP service on a SQLite file, one new connection per
// request as the game's client library makes them.
//  1. N clients' pairs per second on the transport as it was (cpp-httplib,
//     one thread per connection: the baseline, same process, same store)
//     and on the event-driven transport; the ratio is the figure.
//  2. Login latency on the event-driven transport with nothing else open,
//     and with idle and slow sockets held from other loopback addresses.
//
// usage: backend_login_bench [--clients N (16)] [--seconds S (2)] [--held H (2000)] [--rounds R (3)]
//                            [--workers W (as configured by default): the event-driven server's store threads]
#include "backend/server/BackendApi.h"
#include "base/log/Log.h"
#include "backend/server/HttpBackendServer.h"
#include "backend/store/SqliteStore.h"
#include "bench/backend/HttplibBaseline.h"
#include "tests/backend/integration/HeldSockets.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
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
    double Rate() const { return seconds > 0 ? pairs / seconds : 0; }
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

std::string Login(const std::string& baseUrl, const std::string& customId) {
    httplib::Client login(baseUrl);
    const auto session = login.Post("/client/login_custom_id",
                                    R"({"custom_id":")" + customId + R"(","create_account":true})", "application/json");
    if (!Succeeded(session)) return {};
    return nlohmann::json::parse(session->body).value("session_ticket", "");
}

// One login + token; false when either call failed.
bool LoginAndToken(const std::string& baseUrl, const std::string& customId) {
    const std::string ticket = Login(baseUrl, customId);
    if (ticket.empty()) return false;
    httplib::Client token(baseUrl);
    return Succeeded(token.Post("/client/multiplayer_token", {{"X-Session", ticket}}, R"({"application_id":"bench"})",
                                "application/json"));
}

RoundStats RunRound(const std::string& baseUrl, int clients, double seconds, const std::string& tag) {
    std::atomic<long> pairs{0};
    std::atomic<long> failures{0};
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            for (long i = 0; Clock::now() < end; ++i) {
                // A few accounts per client, so logins mostly find an existing one.
                const std::string id = "bench-" + tag + "-" + std::to_string(c) + "-" + std::to_string(i % 8);
                (LoginAndToken(baseUrl, id) ? pairs : failures)++;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    return {pairs, failures, std::chrono::duration<double>(Clock::now() - start).count()};
}

struct Latency {
    double median = 0;
    double p99 = 0;
    double worst = 0;
};

Latency LoginLatency(const std::string& baseUrl, int logins) {
    std::vector<double> ms;
    for (int i = 0; i < logins; ++i) {
        const auto start = Clock::now();
        Login(baseUrl, "latency-" + std::to_string(i % 8));
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back()};
}

struct Options {
    int clients = 16;
    double seconds = 2;
    int held = 2000;
    int workers = static_cast<int>(Backend::BackendConfig{}.workerThreads);
    int rounds = 3;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--clients") options.clients = std::max(1, std::atoi(argv[i + 1]));
        if (flag == "--seconds") options.seconds = std::max(0.1, std::atof(argv[i + 1]));
        if (flag == "--held") options.held = std::max(0, std::atoi(argv[i + 1]));
        if (flag == "--workers") options.workers = std::max(1, std::atoi(argv[i + 1]));
        if (flag == "--rounds") options.rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    return options;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Rounds alternate between the two servers, so a busy moment of the machine
// weighs on both; the medians are compared.
void CompareThroughput(const std::string& baselineUrl, const std::string& url, const Options& options) {
    std::vector<double> before;
    std::vector<double> after;
    long failures = 0;
    for (int round = 0; round < options.rounds; ++round) {
        const RoundStats a = RunRound(baselineUrl, options.clients, options.seconds, "a" + std::to_string(round));
        const RoundStats b = RunRound(url, options.clients, options.seconds, "b" + std::to_string(round));
        before.push_back(a.Rate());
        after.push_back(b.Rate());
        failures += a.failures + b.failures;
    }
    const double baseline = Median(before);
    const double eventDriven = Median(after);
    std::printf("%d clients, login+token pairs/s (median of %d alternating rounds)\n", options.clients, options.rounds);
    std::printf("  baseline (thread per connection) %8.0f\n  event-driven                     %8.0f   ratio %.2f"
                "   (failures %ld)\n",
                baseline, eventDriven, baseline > 0 ? eventDriven / baseline : 0.0, failures);
}

void Measure(Backend::BackendApi& api, const Options& options) {
    BackendBench::HttplibBaseline baseline(api, static_cast<std::size_t>(options.clients));
    Backend::HttpBackendServer::Settings settings;
    settings.workerThreads = static_cast<std::size_t>(options.workers);
    Backend::HttpBackendServer server(api, settings);
    const int port = server.Bind();
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    std::thread serving([&] { server.Run(); });
    CompareThroughput("http://127.0.0.1:" + std::to_string(baseline.Port()), url, options);

    const Latency quiet = LoginLatency(url, 300);
    {
        Backend::Testing::HeldSockets held(port, {options.held / 2, options.held - options.held / 2, 40});
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        const Latency loaded = LoginLatency(url, 300);
        const RoundStats heldRound = RunRound(url, options.clients, options.seconds, "c");
        std::printf("login latency ms          median   p99  worst\n");
        std::printf("nothing held            %7.2f %5.2f %6.2f\n", quiet.median, quiet.p99, quiet.worst);
        std::printf("%5d idle + %5d slow  %7.2f %5.2f %6.2f   median ratio %.2f\n", options.held / 2,
                    options.held - options.held / 2, loaded.median, loaded.p99, loaded.worst,
                    quiet.median > 0 ? loaded.median / quiet.median : 0.0);
        std::printf("%d clients' pairs/s while held: %.0f\n", options.clients, heldRound.Rate());
    }
    server.Stop();
    serving.join();
}

} // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    if (!std::getenv("EW_BENCH_LOG")) Base::Log::SetEcho(false);
    Backend::Testing::HeldSockets::RaiseOpenFilesLimit();
    const auto folder = std::filesystem::temp_directory_path() / ("ew-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        Backend::SqliteStore store(Backend::SqliteStore::PathInDataFolder(folder.string()));
        Backend::BackendApi api(store, Backend::BackendConfig{}, "bench-secret-0123456789abcdef");
        Measure(api, options);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
