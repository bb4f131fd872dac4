#pragma once
// Counters shared by the load threads, the timed phases of a run, and the
// one JSON line of results.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "RelayBenchOptions.h"

namespace RelayBench {

inline std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Shared {
    explicit Shared(int clients)
        : sent(std::make_unique<std::atomic<std::int64_t>[]>(static_cast<std::size_t>(clients))),
          deliveredFrom(std::make_unique<std::atomic<std::int64_t>[]>(static_cast<std::size_t>(clients))) {}
    std::atomic<bool> measuring{false};
    // Messages stamped from here on belong to the soak's phase with
    // flooders, wherever they land; fixed before the first send, so sender
    // and receivers never disagree about a message near the boundary.
    std::atomic<std::int64_t> attackedFromNs{INT64_MAX};
    std::atomic<std::int64_t> sentAttacked{0};
    std::atomic<bool> sending{false};
    std::atomic<bool> running{true};
    std::unique_ptr<std::atomic<std::int64_t>[]> sent;          // per client
    std::unique_ptr<std::atomic<std::int64_t>[]> deliveredFrom; // per sender
    std::atomic<int> failures{0};
};

// How long a client with a thread of its own may wait on its socket: until
// its next send is due at a fixed rate, not at all in a closed loop (its
// window opens on other clients' deliveries), a few milliseconds when idle.
inline std::uint32_t WaitMs(const Options& o, bool sending, std::chrono::steady_clock::time_point nextSend) {
    if (!sending) return 5;
    if (o.rate <= 0) return 0;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(nextSend - std::chrono::steady_clock::now());
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(ms.count(), 0, 20));
}

// Measures for the configured seconds, lets the last sends land, stops the
// threads; returns the measured seconds.
double RunPhases(const Options& options, Shared& shared);
// Prints one JSON line (with the phase's name when given); returns the p99.
double PrintSummary(const Shared& shared, int clients, std::int64_t delivered,
                    const std::vector<const std::vector<double>*>& latencies, double seconds,
                    const char* phase = nullptr);

} // namespace RelayBench
