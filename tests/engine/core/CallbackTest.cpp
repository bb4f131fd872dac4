/*
 * These tests pin down how callback registrations are matched, ordered and removed, including
 * removal during a call, and how nested log captures share entries.
 */
#include <gtest/gtest.h>

#include "engine/core/CallbackList.h"
#include "engine/core/LogCapture.h"

using namespace Engine;

namespace {

struct Listener {
    std::vector<std::string>* out;
    std::string name;
    void Hear(int v) { out->push_back(name + std::to_string(v)); }
    void Other(int v) { out->push_back(name + "!" + std::to_string(v)); }
};

} // namespace

TEST(CallbackList, RemovesTheMostRecentEqualRegistration) {
    std::vector<std::string> out;
    Listener a{&out, "a"}, b{&out, "b"};
    CallbackList<void(int)> list;
    list.Add({&a, &Listener::Hear});
    list.Add({&b, &Listener::Hear});
    list.Add({&a, &Listener::Hear});
    list.Add({&a, &Listener::Other});
    // Hear was registered for a twice, and the later one goes. Removing the first instead would
    // call b before a.
    EXPECT_TRUE(list.Remove({&a, &Listener::Hear}));
    list.Invoke(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a1", "b1", "a!1"}));
    EXPECT_FALSE(list.Remove({&b, &Listener::Other}));
    // Function objects cannot be compared, so this entry is found by owner and key, and the Remove
    // passes a null function.
    list.Add({&a, 7, [&out](int v) { out.push_back("key" + std::to_string(v)); }});
    EXPECT_TRUE(list.Remove({&a, 7, nullptr}));
    EXPECT_EQ(list.size(), 3u);
}

TEST(CallbackList, ACallbackMayRemoveItselfWhileInvoked) {
    CallbackList<void()> list;
    int calls = 0;
    list.Add({&list, 1, [&] {
                  ++calls;
                  // The entry is erased while its own function is still running, so the list must
                  // survive that; the second Invoke then finds nothing to call.
                  list.Remove({&list, 1, nullptr});
              }});
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(LogCapture, RecordsLevelAndExactText) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::Warning("[Activity] - no tryer");
        EXPECT_EQ(inner.entries(), (std::vector<LogEntry>{{LogLevel::Warning, "[Activity] - no tryer"}}));
    }
    Log::Error("after");
    // The outer capture also received the warning logged while the inner one was active.
    EXPECT_EQ(outer.entries().size(), 2u);
    EXPECT_TRUE(outer.Contains(LogLevel::Error, "after"));
    EXPECT_FALSE(outer.Contains(LogLevel::Info, "after"));
}
