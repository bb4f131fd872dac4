#pragma once
// Keeps one kind of log line to one per interval, counting what it holds
// back, so that a flood of bad messages costs the log a line a minute.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

namespace Net {

class LogThrottle {
public:
    using Clock = std::chrono::steady_clock;

    explicit LogThrottle(double intervalSeconds) : interval_(intervalSeconds) {}
    // When a line of this kind may be written now: the number of lines of
    // the kind held back since the last one written. Otherwise empty, and
    // the line is counted.
    std::optional<std::size_t> Admit(const std::string& kind, Clock::time_point now);
    // Forgets kinds quiet for an interval with nothing held back (and any
    // quiet for ten), so the table does not grow with every client ever seen.
    void Prune(Clock::time_point now);

private:
    struct Entry {
        Clock::time_point last;
        std::size_t held = 0;
    };
    std::chrono::duration<double> interval_;
    std::unordered_map<std::string, Entry> kinds_;
    Clock::time_point lastPrune_{};
};

} // namespace Net
