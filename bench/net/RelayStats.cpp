/*
 * Times a run and reports it. RunPhases steers the load threads only through the atomic flags in
 * Shared, and returns the length of the sending window. PrintSummary adds up the send counters,
 * pools the latency lists and prints the totals as JSON.
 */
#include "RelayStats.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace RelayBench {

double RunPhases(const Options& o, Shared& shared) {
    if (o.startAt > 0)
        std::this_thread::sleep_until(std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(o.startAt))));
    // Raised before sending, so a thread that sees sending set also sees measuring set.
    shared.measuring = true;
    shared.sending = true;
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
    shared.sending = false;
    // Taken before the half-second drain, so waiting for late deliveries does not lengthen the
    // result.
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    shared.running = false;
    return elapsed;
}

namespace {
double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    // Nearest rank by rounding: with 5 samples, p = 0.99 gives 0.99 * 4 + 0.5 = 4.46, so index 4,
    // the largest.
    const auto i = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
}
} // namespace

double PrintSummary(const Shared& shared, int clients, std::int64_t delivered,
                    const std::vector<const std::vector<double>*>& latencies, double seconds, const char* phase) {
    std::int64_t sent = 0;
    for (int i = 0; i < clients; ++i) sent += shared.sent[i].load();
    std::vector<double> all;
    for (const auto* l : latencies) all.insert(all.end(), l->begin(), l->end());
    std::sort(all.begin(), all.end());
    // Opens the object itself, so the next format adds its own brace only without a phase.
    if (phase) std::printf("{\"phase\": \"%s\", ", phase);
    std::printf("%s\"sent\": %lld, \"delivered\": %lld, \"delivered_per_s\": %.1f, \"p50_ms\": %.3f, \"p99_ms\": %.3f, "
                "\"max_ms\": %.3f}\n",
                phase ? "" : "{", static_cast<long long>(sent), static_cast<long long>(delivered),
                static_cast<double>(delivered) / seconds, Percentile(all, 0.50), Percentile(all, 0.99),
                all.empty() ? 0.0 : all.back());
    std::fflush(stdout);
    return Percentile(all, 0.99);
}

} // namespace RelayBench
