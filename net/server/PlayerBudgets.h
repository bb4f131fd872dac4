#pragma once
// The request budgets of players whose connections ended, kept until they
// would have refilled: a client cut off for a flood that reconnects at once
// finds its budgets as it left them, not a fresh burst to flood with again.
#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/server/ClientSession.h"

namespace Net {

class PlayerBudgets {
public:
    using Clock = std::chrono::steady_clock;

    // Keeps the budgets of a session that ends (players only: an anonymous
    // connection has nothing to be known by again). Of two sessions of one
    // player, each budget keeps the emptier.
    void Keep(ClientSession& s, Clock::time_point now);
    // Hands a newly welcomed session its player's kept budgets, if any.
    void Restore(ClientSession& s);
    // Forgets players whose budgets have all refilled, at most once a second.
    void Prune(Clock::time_point now);
    std::size_t Size() const { return kept_.size(); }

private:
    std::unordered_map<std::string, std::vector<RateLimiter>> kept_;
    Clock::time_point lastPrune_{};
};

} // namespace Net
