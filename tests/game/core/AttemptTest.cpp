/*
 * Checks how an Attempt decides and whom it tells. Try asks the single tryer first and runs the
 * listeners only after approval, handing them the arguments as the tryer left them. With no tryer,
 * or one whose target is gone, the form without arguments approves while the forms with arguments
 * refuse.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/core/Attempt.h"

namespace Emberwild {
namespace {

struct Request {
    float Delta = 0;
};

TEST(AttemptTest, WithoutTryerThePlainFormApprovesAndTheTypedFormsRefuse) {
    int plainRuns = 0, typedRuns = 0, pairRuns = 0;
    Attempt<> interact;
    interact.AddListener([&plainRuns] { ++plainRuns; });
    Attempt<Request> change;
    change.AddListener([&typedRuns](const Request&) { ++typedRuns; });
    Attempt<std::shared_ptr<int>, bool> equip;
    equip.AddListener([&pairRuns](std::shared_ptr<int>, bool) { ++pairRuns; });

    EXPECT_TRUE(interact.Try());
    EXPECT_FALSE(change.Try(Request{-5}));
    EXPECT_FALSE(equip.Try(nullptr, true));
    EXPECT_EQ(plainRuns, 1);
    EXPECT_EQ(typedRuns, 0);
    EXPECT_EQ(pairRuns, 0);
}

TEST(AttemptTest, RefusalRunsNoListener) {
    int runs = 0;
    Attempt<> place;
    place.SetTryer([] { return false; });
    place.AddListener([&runs] { ++runs; });
    EXPECT_FALSE(place.Try());

    Attempt<std::shared_ptr<int>, bool> equip;
    std::vector<bool> instantly;
    // The tryer looks at the item only, so the null call is refused whatever its flag says.
    equip.SetTryer([](std::shared_ptr<int> item, bool) { return item != nullptr; });
    equip.AddListener([&instantly](std::shared_ptr<int>, bool now) { instantly.push_back(now); });
    EXPECT_FALSE(equip.Try(nullptr, true));
    EXPECT_TRUE(equip.Try(std::make_shared<int>(1), false));
    EXPECT_EQ(runs, 0);
    // The single false comes from the approved call; the refused one, made with true, left no
    // entry.
    EXPECT_EQ(instantly, (std::vector<bool>{false}));
}

TEST(AttemptTest, TryerMayChangeTheArgumentThatListenersAndCallerSee) {
    Attempt<Request> change;
    change.SetTryer([](Request& r) {
        // The tryer gets a modifiable reference, so halving reaches the caller's own variable: -20
        // becomes -10 in `hit`. For the temporary, 8 becomes 4 and only the listener can see it.
        r.Delta *= 0.5f;
        return true;
    });
    std::vector<float> seen;
    change.AddListener([&seen](const Request& r) { seen.push_back(r.Delta); });
    Request hit{-20};
    EXPECT_TRUE(change.Try(hit));
    EXPECT_EQ(hit.Delta, -10.0f);
    EXPECT_TRUE(change.Try(Request{8}));
    EXPECT_EQ(seen, (std::vector<float>{-10.0f, 4.0f}));
}

TEST(AttemptTest, SecondTryerReplacesTheFirstAndGoneTryerCountsAsNone) {
    Attempt<> plain;
    Attempt<Request> typed;
    bool alive = true;
    // Each live tryer answers the opposite of what its form does without one, so both results flip
    // when `alive` turns false.
    plain.SetTryer(Attempt<>::TryerDelegate([] { return false; }).WithTargetAlive([&alive] { return alive; }));
    typed.SetTryer([](Request&) { return false; });
    // Were the first tryer still asked, its refusal would make the typed Try below fail.
    typed.SetTryer(Attempt<Request>::GenericTryerDelegate([](Request&) { return true; }).WithTargetAlive([&alive] {
        return alive;
    }));
    EXPECT_FALSE(plain.Try());
    EXPECT_TRUE(typed.Try(Request{}));
    alive = false;
    EXPECT_TRUE(plain.Try());           // no tryer: approves
    EXPECT_FALSE(typed.Try(Request{})); // no tryer: refuses
}

} // namespace
} // namespace Emberwild
