/*
 * Tracks, per kind, when a line was last admitted and how many were refused since; Admit updates
 * the entry and Prune drops stale ones.
 */
#include "net/server/LogThrottle.h"

namespace Net {

std::optional<std::size_t> LogThrottle::Admit(const std::string& kind, Clock::time_point now) {
    const auto [it, fresh] = kinds_.try_emplace(kind);
    Entry& e = it->second;
    if (!fresh && now - e.last < interval_) {
        ++e.held;
        return std::nullopt;
    }
    const std::size_t held = e.held;
    e = {now, 0};
    return held;
}

void LogThrottle::Prune(Clock::time_point now) {
    if (now - lastPrune_ < interval_) return;
    lastPrune_ = now;
    // With a 60 second interval, an entry with 3 held lines goes 600 seconds after its last
    // admitted line, and that count is lost.
    std::erase_if(kinds_, [&](const auto& k) {
        const auto quiet = now - k.second.last;
        return (quiet >= interval_ && k.second.held == 0) || quiet >= interval_ * 10;
    });
}

} // namespace Net
