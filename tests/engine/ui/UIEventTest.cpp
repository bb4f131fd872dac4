/*
 * Checks how listeners are registered, matched for removal and called. A registration is
 * identified by its object and method together, and changes made while an event is being invoked
 * take effect from the next one.
 */
#include "engine/ui/UIEvent.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
struct Counter {
    int a = 0, b = 0;
    void OnA() { ++a; }
    void OnB() { ++b; }
};
} // namespace

TEST(UIEvent, RemovesByObjectAndMethodOneRegistrationAtATime) {
    UIEvent<> click;
    Counter c;
    click.AddListener(&c, &Counter::OnA);
    click.AddListener(&c, &Counter::OnA);
    click.AddListener(&c, &Counter::OnB);
    // Duplicates are separate entries, so one removal leaves one OnA and one OnB.
    click.RemoveListener(&c, &Counter::OnA);
    click.Invoke();
    EXPECT_EQ(c.a, 1);
    EXPECT_EQ(c.b, 1);
    Counter other;
    click.RemoveListener(&other, &Counter::OnB); // another object: nothing removed
    EXPECT_EQ(click.listenerCount(), 2);
    click.AddListener(Delegate<void()>(&other, &Counter::OnA));
    // The object matches but the method does not, so this removes nothing.
    click.RemoveListener(Delegate<void()>(&other, &Counter::OnB));
    click.Invoke();
    EXPECT_EQ(other.a, 1);
    click.RemoveListener(Delegate<void()>(&other, &Counter::OnA));
    EXPECT_EQ(click.listenerCount(), 2);
}

TEST(UIEvent, RemoveAllInsideDispatchIsSafeAndKeepsPersistentListeners) {
    UIEvent<int> changed;
    int runtime = 0, authored = 0, total = 0;
    changed.AddPersistentListener(&authored, [&](int v) { authored += v; });
    changed.AddListener(&runtime, [&](int v) {
        runtime += v;
        // The handler drops its own registration here and goes on using its captures.
        changed.RemoveAllListeners();
        changed.AddListener(&total, [&](int) { ++total; }); // added during dispatch: runs next time
    });
    changed.AddListener(&total, [&](int) { ++total; });
    changed.Invoke(2); // the snapshot still reaches every listener of this dispatch
    EXPECT_EQ(runtime, 2);
    EXPECT_EQ(authored, 2);
    EXPECT_EQ(total, 1);
    changed.Invoke(3);
    // Only the persistent listener and the one added during the first dispatch run now, so
    // authored goes from 2 to 5 and runtime stays at 2.
    EXPECT_EQ(runtime, 2);
    EXPECT_EQ(authored, 5);
    EXPECT_EQ(total, 2);
}
