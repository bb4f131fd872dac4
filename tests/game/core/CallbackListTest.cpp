/*
 * Checks the callback list behind Message: listeners run in the order they were added, and the
 * same one may be added twice. Sending works on the list as it stood at the start, so changes made
 * by a listener count from the next send. Entries whose target is gone are dropped for good. Most
 * tests use Recorder, whose listeners write their names to a log that is compared afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Message.h"

namespace Emberwild {
namespace {

// Records which listener ran, in order.
struct Recorder {
    std::vector<std::string> Log;
    // The key is the recorder's address plus a hash of the name, so every call with the same name
    // gives an equal listener. That lets a test remove one without having kept it.
    Message<>::Listener Named(const std::string& name) {
        return {DelegateKey{this, std::hash<std::string>{}(name)}, [this, name] { Log.push_back(name); }};
    }
};

TEST(CallbackListTest, RegistrationRules) {
    Recorder rec;
    Message<> message;
    message.Send(); // no listener: nothing happens
    message.AddListener(rec.Named("a"));
    message.AddListener(rec.Named("b"));
    message.AddListener(rec.Named("a"));
    message.Send();
    EXPECT_EQ(rec.Log, (std::vector<std::string>{"a", "b", "a"}));

    // Only the most recent registration of "a" goes; an unknown one changes nothing.
    rec.Log.clear();
    message.RemoveListener(rec.Named("a"));
    message.RemoveListener(rec.Named("never added"));
    message.Send();
    EXPECT_EQ(rec.Log, (std::vector<std::string>{"a", "b"}));
}

TEST(CallbackListTest, ChangesDuringDispatchApplyToTheNextOne) {
    Recorder rec;
    Message<> message;
    const Message<>::Listener late = rec.Named("late");
    const Message<>::Listener second = rec.Named("second");
    message.AddListener({DelegateKey{&rec, 0}, [&] {
                             rec.Log.push_back("first");
                             message.AddListener(late);
                             message.RemoveListener(second);
                         }});
    message.AddListener(second);
    message.Send();
    // "second" still runs although "first" has just removed it, and "late" does not run yet.
    EXPECT_EQ(rec.Log, (std::vector<std::string>{"first", "second"}));
    rec.Log.clear();
    // This send adds "late" once more, while removing "second" again finds nothing.
    message.Send();
    // The "late" added by this dispatch waits for the next one.
    EXPECT_EQ(rec.Log, (std::vector<std::string>{"first", "late"}));
}

TEST(CallbackListTest, ListenerWhoseTargetIsGoneIsSkippedAndDropped) {
    Recorder rec;
    bool alive = true;
    CallbackList<void()> list;
    list.Add(rec.Named("gone").WithTargetAlive([&alive] { return alive; }));
    list.Add(rec.Named("kept"));
    alive = false;
    // The gone entry is left out of the count before any Invoke has run.
    EXPECT_EQ(list.Count(), 1u);
    list.Invoke();
    alive = true; // dropped for good, not merely skipped
    list.Invoke();
    EXPECT_EQ(rec.Log, (std::vector<std::string>{"kept", "kept"}));
}

TEST(CallbackListTest, MessageWithArgumentReachesEveryListener) {
    Message<float> land;
    std::vector<float> got;
    land.AddListener([&got](float speed) { got.push_back(speed); });
    // The negated value makes the two listeners distinguishable, so the result shows order as well
    // as delivery.
    land.AddListener([&got](float speed) { got.push_back(-speed); });
    land.Send(4.0f);
    EXPECT_EQ(got, (std::vector<float>{4.0f, -4.0f}));
}

} // namespace
} // namespace Emberwild
