#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Backend {

// The process's figures for GET /metrics, in the Prometheus text format.
// Labels are route names, status codes and causes only: never an address,
// a ticket, a token or a player id. Thread-safe.
class BackendMetrics {
public:
    // Why the transport closed a connection or refused a request.
    enum class Cause { HeadDeadline, BodyDeadline, KeepAliveIdle, AddressLimit, ServerLimit, BodyTooLarge, Malformed };
    static constexpr std::size_t kCauseCount = 7;
    static const char* CauseName(Cause cause);

    // A source of more lines (the room service's figures), called per scrape.
    using Source = std::function<std::string()>;

    void ConnectionOpened() { ++openConnections_; }
    void ConnectionClosed() { --openConnections_; }
    void Refused(Cause cause) { ++refusals_[static_cast<std::size_t>(cause)]; }
    // route: a known API path, "/healthz", "/metrics" or "other".
    void Request(const std::string& route, int status, double seconds);

    void AddSource(Source source);
    std::int64_t OpenConnections() const { return openConnections_; }
    std::uint64_t Refusals(Cause cause) const { return refusals_[static_cast<std::size_t>(cause)]; }
    std::string Text() const;

private:
    static constexpr std::array<double, 12> kBuckets{0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                     0.1,   0.25,   0.5,   1.0,  2.5,   10.0};

    void WriteRequests(std::string& out) const;
    void WriteLatency(std::string& out) const;
    void WriteConnections(std::string& out) const;

    std::atomic<std::int64_t> openConnections_{0};
    std::array<std::atomic<std::uint64_t>, kCauseCount> refusals_{};

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, int>, std::uint64_t> requests_; // guarded by mutex_
    std::array<std::uint64_t, kBuckets.size()> latencyBuckets_{};   // guarded by mutex_
    std::uint64_t latencyCount_ = 0;                                // guarded by mutex_
    double latencySum_ = 0;                                         // guarded by mutex_
    std::uint64_t logins_ = 0;                                      // guarded by mutex_
    std::uint64_t tokens_ = 0;                                      // guarded by mutex_
    std::vector<Source> sources_;                                   // guarded by mutex_
};

} // namespace Backend
