/*
 * Checks that a player's spent rpc budget outlives the session. Keep stores the budget under the
 * session's userId, Restore puts it into a new session of that player, and Prune forgets budgets
 * that have refilled. One fixed time is passed throughout, so refilling happens only where seconds
 * are added.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "net/server/PlayerBudgets.h"

namespace Net {
namespace {

using Clock = std::chrono::steady_clock;

// A player's session that used `spent` calls of its budget.
struct Session : ClientSession {
    Session(const ServerSettings& settings, const std::string& player, int spent, Clock::time_point now)
        : ClientSession(nullptr, 1, settings) {
        welcomed = true;
        userId = player;
        // With a burst of 10, taking 10 leaves nothing and taking 2 leaves 8.
        for (int i = 0; i < spent; ++i) rpcLimit.TryTake(now);
    }
};

TEST(PlayerBudgets, APlayerBackAgainGetsTheEmptierOfItsSessionsBudgetsUntilTheyRefill) {
    ServerSettings settings;
    settings.rpcRate = 1;
    settings.rpcBurst = 10;
    const auto now = Clock::now();
    PlayerBudgets budgets;
    Session flooding(settings, "p", 10, now), calm(settings, "p", 2, now), other(settings, "q", 10, now);
    budgets.Keep(flooding, now);
    budgets.Keep(calm, now); // the later goodbye must not hand back a fuller budget
    budgets.Keep(other, now);

    Session back(settings, "p", 0, now);
    budgets.Restore(back);
    EXPECT_LT(back.rpcLimit.Available(now), 1.0) << "the flooding session's budget, not the calm one's";
    EXPECT_NEAR(back.rpcLimit.Available(now + std::chrono::seconds(4)), 4.0, 0.01) << "refilled at its rate";

    Session anonymous(settings, "", 0, now);
    budgets.Restore(anonymous);
    EXPECT_EQ(anonymous.rpcLimit.Available(now), 10.0) << "nothing to be known by";
    // Restoring p also took its entry out.
    EXPECT_EQ(budgets.Size(), 1u) << "q is still kept";
    // q's empty budget gains 1 a second and is full after 10.
    budgets.Prune(now + std::chrono::seconds(11));
    EXPECT_EQ(budgets.Size(), 0u) << "refilled, so forgotten";
}

} // namespace
} // namespace Net
