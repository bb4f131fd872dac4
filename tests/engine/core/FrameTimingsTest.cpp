// A world asked for its timings charges each hook call and each system call
// to the dynamic type that ran it, and stops charging once released.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <typeindex>

#include "engine/core/FrameTimings.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"

using namespace Engine;

namespace {

class SlowUpdate : public Component {
public:
    void Update() override { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
};

class Idle : public Component {};

class SlowSystem : public EngineSystem {
public:
    void Frame(float) override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
};

const FrameTimings::Entry* Find(const FrameTimings& t, const std::type_info& type) {
    const auto it = t.Entries().find(std::type_index(type));
    return it == t.Entries().end() ? nullptr : &it->second;
}

TEST(FrameTimings, ChargesEachHookAndSystemToItsTypeWhileSet) {
    HeadlessLoop loop;
    loop.world().AddSystem<SlowSystem>();
    GameObject* o = GameObject::Create("Timed");
    o->AddComponent<SlowUpdate>();
    o->AddComponent<Idle>();
    loop.Step(1); // Start runs untimed

    FrameTimings timings;
    loop.world().SetTimings(&timings);
    loop.Step(3);
    loop.world().SetTimings(nullptr);
    const std::uint64_t callsWhileSet = Find(timings, typeid(SlowUpdate))->calls;
    loop.Step(2);

    const FrameTimings::Entry* slow = Find(timings, typeid(SlowUpdate));
    const FrameTimings::Entry* system = Find(timings, typeid(SlowSystem));
    const FrameTimings::Entry* idle = Find(timings, typeid(Idle));
    ASSERT_TRUE(slow && system && idle);
    // At least Update and LateUpdate in each of the three timed frames, none after.
    EXPECT_GE(slow->calls, 6u);
    EXPECT_EQ(slow->calls, callsWhileSet);
    EXPECT_EQ(idle->calls, slow->calls);
    // Each sleep is charged to the type that slept, at least as long as it slept.
    EXPECT_GE(slow->seconds, 0.006);
    EXPECT_GE(system->seconds, 0.003);
    EXPECT_NE(Find(timings, typeid(World)), nullptr); // routines and destruction
}

} // namespace
