/*
 * These tests fix the order and the timing in which the world calls component and system hooks.
 * Components write "name.Hook" lines into a shared journal, the headless loop steps a known number
 * of frames, and the journal is compared with the expected sequence. Between them they cover first
 * runs, activation, disabling, destruction, fixed steps and exceptions. The journal is often
 * cleared after the setup, so that only the frames under test are compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <typeindex>

#include "engine/core/FrameTimings.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"

using namespace Engine;
using EngineTest::Journal;
using EngineTest::Recorder;

namespace {

// Runs `action` once, in its first Update.
class OnFirstUpdate : public Component {
public:
    explicit OnFirstUpdate(std::function<void()> action) : action_(std::move(action)) {}
    void Update() override {
        // The member is emptied before the call, so the action cannot run a second time, even if
        // it throws.
        if (action_) std::exchange(action_, nullptr)();
    }

private:
    std::function<void()> action_;
};

// An engine module that notes where the frame calls it.
class ProbeSystem : public EngineSystem {
public:
    explicit ProbeSystem(Journal* journal) : journal_(journal) {}
    void BeginFrame() override { journal_->push_back("sys.BeginFrame"); }
    void FixedStep(float) override { journal_->push_back("sys.FixedStep"); }
    void Frame(float) override { journal_->push_back("sys.Frame"); }
    void LateFrame() override { journal_->push_back("sys.LateFrame"); }
    void EndFrame() override { journal_->push_back("sys.EndFrame"); }
    void OnComponentAdded(Component&) override { journal_->push_back("sys.ComponentAdded"); }

private:
    Journal* journal_;
};

struct Lifecycle : ::testing::Test {
    Journal journal; // outlives the world, whose teardown still calls hooks
    HeadlessLoop loop;
};

} // namespace

TEST_F(Lifecycle, FrameOrderAndFirstRunBeforeTheFirstFrameHook) {
    Time::SetFixedDeltaTime(0.02f);
    loop.world().AddSystem<ProbeSystem>(&journal);
    EXPECT_NE(World::Get<ProbeSystem>(), nullptr);
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>(&journal, "a");
    o->AddComponent<Recorder>(&journal, "b");
    EXPECT_EQ(journal,
              (Journal{"sys.ComponentAdded", "a.Awake", "a.OnEnable", "sys.ComponentAdded", "b.Awake", "b.OnEnable"}));
    journal.clear();
    // The frame is as long as one fixed step, so exactly one FixedUpdate pass is expected.
    loop.Step(1, 0.02);
    // Each hook runs for all components before the system's matching call, and both Starts come
    // before the first fixed step.
    EXPECT_EQ(journal, (Journal{"sys.BeginFrame", "a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate",
                                "sys.FixedStep", "a.Update", "b.Update", "sys.Frame", "a.LateUpdate", "b.LateUpdate",
                                "sys.LateFrame", "sys.EndFrame"}));
}

namespace {

// Per-frame hooks each type leaves as the base's; the world should stop
// visiting those.
class UpdatesOnly : public Recorder {
public:
    using Recorder::Recorder;
    // Overridden as empty to keep the Recorder's lines for these hooks out of the journal, leaving
    // Update alone.
    void Awake() override {}
    void OnEnable() override {}
    void Start() override {}
    // Overrides that only forward to the base must count as hooks left alone. The world cannot
    // tell that from the override's existence, which is why a first visit is allowed.
    void FixedUpdate() override { Component::FixedUpdate(); }
    void LateUpdate() override { Component::LateUpdate(); }
};
class LateOnly : public Component {
public:
    explicit LateOnly(Journal* journal) : journal_(journal) {}
    void LateUpdate() override { journal_->push_back("late"); }

private:
    Journal* journal_;
};
class Idle : public Component {};

} // namespace

TEST_F(Lifecycle, HooksLeftAsTheBasesAreVisitedOnceThenNeverAndTheRestKeepTheirOrder) {
    Time::SetFixedDeltaTime(0.02f);
    FrameTimings timings;
    loop.world().SetTimings(&timings);
    GameObject* o = GameObject::Create("o");
    Component* first = o->AddComponent<UpdatesOnly>(&journal, "u1");
    o->AddComponent<Idle>();
    o->AddComponent<LateOnly>(&journal);
    o->AddComponent<UpdatesOnly>(&journal, "u2");
    loop.Step(1, 0.02);
    EXPECT_EQ(journal, (Journal{"u1.Update", "u2.Update", "late"}));

    // Destroyed members leave holes the lists close without skipping anyone,
    // and a type already known joins only the lists it belongs in.
    Object::Destroy(first);
    loop.Step(1, 0.02);
    o->AddComponent<Idle>();
    o->AddComponent<UpdatesOnly>(&journal, "u3");
    loop.Step(1, 0.02); // their Start
    journal.clear();
    // Drops the first visits made to the new components, so that only the two settled frames below
    // are counted.
    timings.Reset();
    loop.Step(2, 0.02);
    EXPECT_EQ(journal, (Journal{"u2.Update", "u3.Update", "late", "u2.Update", "u3.Update", "late"}));
    EXPECT_EQ(timings.Entries().count(std::type_index(typeid(Idle))), 0u) << "an idle type was visited";
    // Two UpdatesOnly remain after the destruction, u2 and u3, and two frames with one hook each
    // make 4 calls.
    EXPECT_EQ(timings.Entries().at(std::type_index(typeid(UpdatesOnly))).calls, 4u)
        << "only Update of UpdatesOnly runs after its first frame";
}

TEST_F(Lifecycle, ObjectCreatedDuringAFrameFirstRunsOnTheNext) {
    GameObject* spawner = GameObject::Create("spawner");
    spawner->AddComponent<OnFirstUpdate>([this] {
        GameObject::Create("late")->AddComponent<Recorder>(&journal, "late");
        journal.push_back("spawned");
    });
    loop.Step(1, 0.02);
    // Awake and OnEnable run inside AddComponent, before "spawned" is written, while Start and the
    // per-frame hooks wait for the next frame.
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable", "spawned"}));
    journal.clear();
    loop.Step(1, 0.02);
    EXPECT_EQ(journal, (Journal{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectsWaitForActivationAndDisabledComponentsForEnable) {
    Time::SetFixedDeltaTime(10.0f); // keeps fixed steps out of the journal
    GameObject* o = GameObject::Create("o");
    o->SetActive(false);
    o->AddComponent<Recorder>(&journal, "r");
    loop.Step(2);
    EXPECT_TRUE(journal.empty());

    o->SetActive(true);
    loop.Step(1);
    o->SetActive(false);
    // Nothing was called during the two inactive frames, not even Awake; activation runs Awake and
    // OnEnable at once, and Start follows in the next frame.
    EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate", "r.OnDisable"}));

    journal.clear();
    o->SetActive(true);
    auto* c = o->GetComponent<Recorder>();
    c->SetEnabled(false);
    loop.Step(1);
    c->SetEnabled(true);
    // The frame stepped while the component was disabled adds no line, and enabling it again does
    // not repeat Awake.
    EXPECT_EQ(journal, (Journal{"r.OnEnable", "r.OnDisable", "r.OnEnable"}));
}

TEST_F(Lifecycle, ChildOfAnInactiveParentActivatesWithIt) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->AddComponent<Recorder>(&journal, "child");
    // activeSelf is the object's own flag and stays true, whereas activeInHierarchy also depends
    // on the parent.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(journal, (Journal{"child.Awake", "child.OnEnable"}));
}

TEST_F(Lifecycle, FirstRunFollowsRegistrationOrderAcrossObjects) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Recorder>(&journal, "b1");
    a->AddComponent<Recorder>(&journal, "a1");
    b->AddComponent<Recorder>(&journal, "b2");
    journal.clear();
    loop.Step(1);
    Journal starts;
    for (const auto& line : journal)
        if (line.ends_with(".Start")) starts.push_back(line);
    // The order is that of the AddComponent calls across both objects. Going object by object
    // would have put a1 first.
    EXPECT_EQ(starts, (Journal{"b1.Start", "a1.Start", "b2.Start"}));
}

// Components waiting to start (on an inactive object, or disabled) cost no
// frame while they wait, and still start on the first frame after they are
// enabled, in the order they were added, however long they waited.
TEST_F(Lifecycle, WaitingComponentsStartInRegistrationOrderOnceEnabled) {
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>(&journal, "early");
    GameObject* shown = GameObject::Create("shown");
    auto* off = shown->AddComponent<Recorder>(&journal, "off");
    off->SetEnabled(false);
    hidden->AddComponent<Recorder>(&journal, "late");
    loop.Step(30);
    auto starts = [&] {
        Journal out;
        for (const auto& line : journal)
            if (line.ends_with(".Start")) out.push_back(line);
        return out;
    };
    EXPECT_TRUE(starts().empty());

    // "off" is enabled before "early", yet "early" must start first, since the order of adding
    // decides and not the order of enabling.
    off->SetEnabled(true);
    hidden->SetActive(true);
    EXPECT_TRUE(starts().empty()) << "Start waits for the frame";
    loop.Step(1);
    EXPECT_EQ(starts(), (Journal{"early.Start", "off.Start", "late.Start"}));

    // One enabled by another's hook during a frame starts on the next one.
    GameObject* later = GameObject::Create("later");
    later->SetActive(false);
    later->AddComponent<Recorder>(&journal, "woken");
    GameObject::Create("waker")->AddComponent<OnFirstUpdate>([later] { later->SetActive(true); });
    loop.Step(1);
    // The waker's Update runs after this frame's Start pass, so the count is still the three from
    // before.
    EXPECT_EQ(starts().size(), 3u);
    loop.Step(1);
    EXPECT_EQ(starts().back(), "woken.Start");
}

// Disabled and inactive components leave the per-frame passes and come back
// at their place: the order of the hooks never depends on what was off.
TEST_F(Lifecycle, ComponentsTurnedOffAndOnKeepTheirPlaceInEveryHook) {
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>(&journal, "a");
    auto* b = o->AddComponent<Recorder>(&journal, "b");
    GameObject* other = GameObject::Create("other");
    other->AddComponent<Recorder>(&journal, "c");
    o->AddComponent<Recorder>(&journal, "d");
    loop.Step(1, 1.0 / 60.0);
    // Lists the components that ran a hook, in order, as the part before the dot. The dot in the
    // match keeps "Update" from also matching "a.FixedUpdate" or "a.LateUpdate".
    auto hook = [&](const std::string& name) {
        Journal out;
        for (const auto& line : journal)
            if (line.ends_with("." + name)) out.push_back(line.substr(0, line.find('.')));
        return out;
    };
    b->SetEnabled(false);
    other->SetActive(false);
    journal.clear();
    loop.Step(3, 1.0 / 60.0);
    EXPECT_EQ(hook("Update"), (Journal{"a", "d", "a", "d", "a", "d"}));

    b->SetEnabled(true);
    other->SetActive(true);
    journal.clear();
    loop.Step(1, 1.0 / 60.0);
    // "d" sits on the same object as "a" and "b" but was added after "c", so it comes last here
    // too.
    for (const char* name : {"FixedUpdate", "Update", "LateUpdate"})
        EXPECT_EQ(hook(name), (Journal{"a", "b", "c", "d"})) << name;

    // Gone while off: never heard again, and the others keep going.
    b->SetEnabled(false);
    loop.Step(1, 1.0 / 60.0);
    // Destroyed while it is out of the passes. The frame stepped next lets the deferred
    // destruction finish before the journal is cleared.
    Object::Destroy(b);
    loop.Step(1, 1.0 / 60.0);
    journal.clear();
    loop.Step(1, 1.0 / 60.0);
    EXPECT_EQ(hook("Update"), (Journal{"a", "c", "d"}));
}

// Turned on by an earlier component's hook, a later one runs in the same
// pass and an earlier one from the next frame, as if it had never left.
TEST_F(Lifecycle, AComponentTurnedOnDuringAPassRunsIfStillAhead) {
    auto* early = GameObject::Create("early")->AddComponent<Recorder>(&journal, "early");
    bool armed = false;
    Recorder* late = nullptr;
    struct Switch : Component {
        std::function<void()> action;
        void Update() override { action(); }
    };
    GameObject::Create("switch")->AddComponent<Switch>()->action = [&] {
        journal.push_back("switch.Update");
        // While armed is false the action stops here, so late is not used before it is assigned,
        // and the exchange makes the switch fire only once per arming.
        if (!std::exchange(armed, false)) return;
        early->SetEnabled(true);
        late->SetEnabled(true);
    };
    late = GameObject::Create("late")->AddComponent<Recorder>(&journal, "late");
    loop.Step(1);
    early->SetEnabled(false);
    late->SetEnabled(false);
    loop.Step(2); // both left the passes
    // Takes the journal and leaves it empty, so each call reports only the frames since the last
    // one. The bare call below throws away the setup's lines.
    auto updates = [&] {
        Journal out;
        for (const auto& line : std::exchange(journal, {}))
            if (line.ends_with(".Update")) out.push_back(line);
        return out;
    };
    updates();
    armed = true;
    loop.Step(1);
    // The pass had already gone beyond early's place when the switch ran, but not yet reached
    // late's.
    EXPECT_EQ(updates(), (Journal{"switch.Update", "late.Update"}));
    loop.Step(1);
    EXPECT_EQ(updates(), (Journal{"early.Update", "switch.Update", "late.Update"}));
}

TEST_F(Lifecycle, FixedStepsFollowTheAccumulator) {
    Time::SetFixedDeltaTime(0.02f);
    GameObject::Create("o")->AddComponent<Recorder>(&journal, "r");
    auto fixedSteps = [&] { return std::count(journal.begin(), journal.end(), "r.FixedUpdate"); };
    loop.Step(1, 0.01);
    EXPECT_EQ(fixedSteps(), 0);
    // The two frames of 0.01 s add up to one fixed step of 0.02 s.
    loop.Step(1, 0.01);
    EXPECT_EQ(fixedSteps(), 1);
    loop.Step(1, 0.05); // 2 steps, 0.01 carried
    EXPECT_EQ(fixedSteps(), 3);
    // Ten seconds would be 500 steps of 0.02 s.
    loop.Step(1, 10.0); // capped at maxFixedStepsPerFrame; the debt is dropped
    EXPECT_EQ(fixedSteps(), 3 + loop.world().time().maxFixedStepsPerFrame);
    loop.Step(1, 0.01);
    // One more step at most: the new 0.01 s may complete a step with time carried over, but the
    // dropped steps must not be caught up.
    EXPECT_LE(fixedSteps(), 4 + loop.world().time().maxFixedStepsPerFrame);
    // At scale zero no game time passes, so the accumulator does not grow and ten frames bring no
    // fixed step.
    Time::SetTimeScale(0.0f);
    const auto before = fixedSteps();
    loop.Step(10, 0.02);
    EXPECT_EQ(fixedSteps(), before);
}

namespace {

class Throws : public Component {
public:
    void Update() override { throw std::runtime_error("bad save text"); }
};

} // namespace

TEST_F(Lifecycle, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    GameObject* o = GameObject::Create("crate");
    o->AddComponent<Throws>();
    o->AddComponent<Recorder>(&journal, "after");
    loop.Step(2);
    // The recorder comes after the throwing component in the same pass and must still be updated
    // in both frames.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "after.Update"), 2);
    // Two errors in two frames: a component that threw stays in the pass and is called again.
    EXPECT_EQ(log.Count(LogLevel::Error, "Throws.Update on 'crate' threw: bad save text"), 2);
}
