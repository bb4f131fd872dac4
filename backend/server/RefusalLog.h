#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Backend {

// Logs refused connections and requests (deadline passed, limit reached,
// body too large) at most once per client address per window, so a flood
// costs one line a minute per address instead of filling the disk. The next
// line for an address says how many refusals went unlogged. Thread-safe.
class RefusalLog {
public:
    using Clock = std::chrono::steady_clock;

    explicit RefusalLog(Clock::duration window = std::chrono::minutes(1));

    // True when this refusal was written to the log.
    bool Note(const std::string& address, const std::string& reason, Clock::time_point now = Clock::now());

private:
    struct Entry {
        Clock::time_point logged;
        std::uint64_t unlogged = 0;
    };

    void ForgetOld(Clock::time_point now);

    Clock::duration window_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_; // guarded by mutex_
};

} // namespace Backend
