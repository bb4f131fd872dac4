/*
 * Carries rate limiters from one session of a player to the next. Keep copies them when a session
 * ends, Restore moves them into the new one, and Prune drops those that have refilled. Limiters
 * are matched by position in ClientSession::Budgets().
 */
#include "net/server/PlayerBudgets.h"

#include <algorithm>

namespace Net {

void PlayerBudgets::Keep(ClientSession& s, Clock::time_point now) {
    if (!s.welcomed || s.userId.empty()) return;
    const auto live = s.Budgets();
    const auto it = kept_.find(s.userId);
    if (it == kept_.end()) {
        std::vector<RateLimiter>& kept = kept_[s.userId];
        for (const RateLimiter* r : live) kept.push_back(*r);
        return;
    }
    // With 5 tokens kept and 2 in this session, the 2 stay, so parallel sessions gain nothing.
    for (std::size_t i = 0; i < live.size(); ++i)
        if (live[i]->Available(now) < it->second[i].Available(now)) it->second[i] = *live[i];
}

void PlayerBudgets::Restore(ClientSession& s) {
    if (s.userId.empty()) return;
    const auto it = kept_.find(s.userId);
    if (it == kept_.end()) return;
    const auto live = s.Budgets();
    // Copies the time of the last refill too, so the time spent away still earns tokens.
    for (std::size_t i = 0; i < live.size(); ++i) *live[i] = it->second[i];
    kept_.erase(it);
}

void PlayerBudgets::Prune(Clock::time_point now) {
    if (now - lastPrune_ < std::chrono::seconds(1)) return;
    lastPrune_ = now;
    std::erase_if(kept_, [&](const auto& entry) {
        return std::all_of(entry.second.begin(), entry.second.end(), [&](const RateLimiter& r) { return r.Full(now); });
    });
}

} // namespace Net
