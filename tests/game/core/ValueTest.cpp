/*
 * Exercises the change-notifying value holder on its own, with no game loop running. A write
 * passes through the filter, moves the previous value into the last value, stores the result, and
 * then runs the listeners if the stored value really changed. The cases cover numbers, vectors,
 * shared pointers and listeners that write back from inside a notification. Most count listener
 * runs through a small wrapper, so one extra or missing notification fails the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "base/math/Vector3.h"
#include "game/core/Value.h"

namespace Emberwild {
namespace {

struct Item {};

// The listener captures this, so a Watched must stay where it was built; a copy's listener would
// still count into the original.
template <class T> struct Watched {
    explicit Watched(T initial) : value(initial) {
        value.AddChangeListener({DelegateKey{this, 0}, [this] { ++runs; }});
    }
    Value<T> value;
    int runs = 0;
};

TEST(ValueTest, SetRunsListenersOnlyOnChangeAndAlwaysMovesLastValue) {
    Watched<float> health(100.0f);
    health.value.Set(100.0f);
    EXPECT_EQ(health.runs, 0);
    EXPECT_EQ(health.value.GetLastValue(), 100.0f);

    health.value.SetAndForceUpdate(100.0f);
    EXPECT_EQ(health.runs, 1);

    // The silent write still moves the last value: 100 was current, so it becomes the last value
    // while 40 is stored, and runs stays at 1.
    health.value.SetAndDontUpdate(40.0f);
    EXPECT_EQ(health.runs, 1);
    EXPECT_EQ(health.value.Get(), 40.0f);
    EXPECT_EQ(health.value.GetLastValue(), 100.0f);
    EXPECT_TRUE(health.value.Is(40.0f));
}

TEST(ValueTest, ListenersSeeTheNewStateAndMayReenter) {
    Value<int> value(1);
    std::vector<std::pair<int, int>> seen;
    value.AddChangeListener({DelegateKey{&seen, 0}, [&] {
                                 seen.emplace_back(value.GetLastValue(), value.Get());
                                 // The inner Set runs this listener again before the outer Set
                                 // returns. The nested call sees 3, so the recursion ends there.
                                 if (value.Get() == 2) value.Set(3);
                             }});
    value.Set(2);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}}));
}

TEST(ValueTest, FilterDecidesTheStoredValue) {
    Watched<float> stat(90.0f);
    stat.value.SetFilter([](float, float) { return 0.0f; });
    stat.value.SetFilter([](float, float next) { return std::clamp(next, 0.0f, 100.0f); }); // replaces the first
    stat.value.Set(150.0f);
    EXPECT_EQ(stat.value.Get(), 100.0f);
    EXPECT_EQ(stat.value.GetLastValue(), 90.0f);
    EXPECT_EQ(stat.runs, 1);
    // 150 is clamped to 100 again, which equals the stored value, so no listener runs, yet the
    // last value moves from 90 to 100.
    stat.value.Set(150.0f);
    EXPECT_EQ(stat.value.GetLastValue(), 100.0f);
    EXPECT_EQ(stat.runs, 1);
}

TEST(ValueTest, VectorsCompareExactly) {
    Watched<Engine::Vector3> velocity(Engine::Vector3::Zero());
    velocity.value.Set({0, 0, 0.000001f});
    EXPECT_EQ(velocity.runs, 1);
    velocity.value.Set({0, 0, 0.000001f});
    EXPECT_EQ(velocity.runs, 1);
}

TEST(ValueTest, ReferenceRules) {
    auto sword = std::make_shared<Item>();
    auto twin = std::make_shared<Item>(); // equal content, other object
    struct Case {
        const char* name;
        std::shared_ptr<Item> from, to;
        bool listenersRun;
    };
    // Objects are compared by identity, and a null on either side counts as a change, even null to
    // null.
    const Case cases[] = {
        {"null to null", nullptr, nullptr, true}, {"null to object", nullptr, sword, true},
        {"object to null", sword, nullptr, true}, {"same object", sword, sword, false},
        {"other object", sword, twin, true},
    };
    for (const Case& c : cases) {
        Watched<std::shared_ptr<Item>> held(c.from);
        held.value.Set(c.to);
        EXPECT_EQ(held.runs == 1, c.listenersRun) << c.name;
    }

    Value<std::shared_ptr<Item>> held(nullptr);
    // Is(nullptr) is false even while null is held.
    EXPECT_FALSE(held.Is(nullptr));
    held.Set(sword);
    EXPECT_TRUE(held.Is(sword));
    EXPECT_FALSE(held.Is(twin));
}

TEST(ValueTest, RemovedListenerNoLongerRuns) {
    Value<bool> grounded(true);
    int runs = 0;
    // The listener is kept in a variable because removal needs the same one that was added.
    const Value<bool>::Listener listener([&runs] { ++runs; });
    grounded.AddChangeListener(listener);
    grounded.Set(false);
    grounded.RemoveChangeListener(listener);
    grounded.Set(true);
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace Emberwild
