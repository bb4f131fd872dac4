/*
 * Checks when two delegates count as equal, how calls reach their target and how a lost target is
 * reported. Equality rests on the object and method, the free function or the explicit key, never
 * on the callable's code; a wrapped lambda without a key equals only its own copies. This is what
 * makes it possible to remove a callback by building an equal one.
 */
#include <gtest/gtest.h>

#include "game/core/Delegate.h"

namespace Emberwild {
namespace {

struct Counter {
    int Calls = 0;
    void Bump() { ++Calls; }
    void Other() {}
};

void FreeA() {}
void FreeB() {}

using Callback = Delegate<void()>;

TEST(DelegateTest, IdentityFollowsTargetNotCallable) {
    Counter a, b;
    auto lambda = [] {};
    // Wrapped once and then copied for both sides of a row below, whereas wrapping the same lambda
    // twice gives two identities.
    const Callback anonymous(lambda);
    struct Case {
        const char* name;
        Callback left, right;
        bool equal;
    };
    // In the "same key" row the two lambdas have different types, so only the key can make them
    // equal. The last row shows that a key on an object never matches a method bound to that
    // object.
    const Case cases[] = {
        {"same object and method", {&a, &Counter::Bump}, {&a, &Counter::Bump}, true},
        {"other object", {&a, &Counter::Bump}, {&b, &Counter::Bump}, false},
        {"other method", {&a, &Counter::Bump}, {&a, &Counter::Other}, false},
        {"same free function", {&FreeA}, {&FreeA}, true},
        {"other free function", {&FreeA}, {&FreeB}, false},
        {"same key", {DelegateKey{&a, 1}, [] {}}, {DelegateKey{&a, 1}, [] {}}, true},
        {"other key number", {DelegateKey{&a, 1}, [] {}}, {DelegateKey{&a, 2}, [] {}}, false},
        {"copy of an unkeyed lambda", anonymous, anonymous, true},
        {"two unkeyed wraps of one lambda", Callback(lambda), Callback(lambda), false},
        {"keyed versus member of the same object", {DelegateKey{&a, 0}, [] {}}, {&a, &Counter::Bump}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.left == c.right, c.equal) << c.name;
}

TEST(DelegateTest, CallsTheBoundMemberAndReportsGoneTargets) {
    Counter counter;
    bool alive = true;
    // The predicate reads `alive` by reference, so changing the variable later changes what this
    // delegate reports.
    const Callback bound = Callback(&counter, &Counter::Bump).WithTargetAlive([&alive] { return alive; });
    bound();
    EXPECT_EQ(counter.Calls, 1);
    EXPECT_TRUE(bound.IsTargetAlive());
    alive = false;
    EXPECT_FALSE(bound.IsTargetAlive());
    // The predicate is not part of the identity: removal still finds the entry.
    EXPECT_EQ(bound, Callback(&counter, &Counter::Bump));
    // An empty delegate has no target and so counts as not alive.
    EXPECT_FALSE(Callback().IsTargetAlive());
}

TEST(DelegateTest, MemberWithCompatibleSignatureReceivesArguments) {
    struct Receiver {
        double Got = 0;
        void Take(double v) { Got = v; }
    } receiver;
    // The call passes a float and the method takes a double. 2.5 is exact in both, so the
    // conversion loses nothing.
    Delegate<void(float)> delegate(&receiver, &Receiver::Take);
    delegate(2.5f);
    EXPECT_DOUBLE_EQ(receiver.Got, 2.5);
}

} // namespace
} // namespace Emberwild
