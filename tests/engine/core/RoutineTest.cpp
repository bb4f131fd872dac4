/*
 * Tests routines that a component starts and the frame loop resumes. Waiter's coroutines suspend
 * on the different kinds of wait and leave counters or step names behind; a test starts one, steps
 * a chosen number of frames and compares. A body runs up to its first wait inside StartRoutine,
 * and later parts run during Step.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"

using namespace Engine;

namespace {

class Waiter : public Component {
public:
    int resumed = 0;
    int fixedResumes = 0;
    bool flag = false;
    std::vector<std::string> steps;

    Routine Game(float s) {
        co_await WaitForSeconds{s};
        ++resumed;
    }
    Routine Real(float s) {
        co_await WaitForSecondsRealtime{s};
        ++resumed;
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            ++resumed;
        }
    }
    // Has no exit of its own, so it goes on until something outside stops it.
    Routine Fixed() {
        while (true) {
            co_await WaitForFixedUpdate{};
            ++fixedResumes;
        }
    }
    Routine Until() {
        // The condition reads the flag through this, so the component must live as long as the
        // wait.
        co_await WaitUntil{[this] { return flag; }};
        ++resumed;
    }
    Routine Inner() {
        steps.push_back("inner start");
        co_await NextFrame{};
        steps.push_back("inner end");
    }
    Routine Outer() {
        steps.push_back("outer start");
        // Inner starts at once, and Outer goes on in the same frame in which Inner ends.
        co_await Inner();
        steps.push_back("outer end");
    }
    Routine Throws() {
        // Waiting first moves the throw into a resume by the loop, out of the StartRoutine call.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

// The loop comes first so that it already exists when the next initialiser creates an object.
struct Routines : ::testing::Test {
    HeadlessLoop loop;
    Waiter* w = GameObject::Create("w")->AddComponent<Waiter>();
};

} // namespace

TEST_F(Routines, WaitsUnderTimeScales) {
    struct Case {
        const char* name;
        float timeScale;
        bool realtime;
        int framesOf100ms; // until resumed (1 s wait)
    };
    // At scale 0.5 a 100 ms frame adds 0.05 s of game time, so 1 s takes 20 frames. Real time
    // ignores the scale and takes 10.
    const Case cases[] = {{"game time at scale 1", 1.0f, false, 10},
                          {"game time at scale 0.5", 0.5f, false, 20},
                          {"real time at scale 0", 0.0f, true, 10},
                          {"real time at scale 0.5", 0.5f, true, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->resumed = 0;
        Time::SetTimeScale(c.timeScale);
        w->StartRoutine(c.realtime ? w->Real(1.0f) : w->Game(1.0f));
        // Checks both sides of the edge: one frame short must not resume, the next one must.
        loop.Step(c.framesOf100ms - 1, 0.1);
        EXPECT_EQ(w->resumed, 0);
        loop.Step(1, 0.1);
        EXPECT_EQ(w->resumed, 1);
    }
}

TEST_F(Routines, GameTimeWaitsFreezeAtScaleZero) {
    Time::SetTimeScale(0.0f);
    w->StartRoutine(w->Game(0.5f));
    // A hundred frames at scale 0 add no game time, so the full 0.5 s is still to go and takes
    // five frames at scale 1.
    loop.Step(100, 0.1);
    EXPECT_EQ(w->resumed, 0);
    Time::SetTimeScale(1.0f);
    loop.Step(5, 0.1);
    EXPECT_EQ(w->resumed, 1);
}

TEST_F(Routines, NextFrameUntilFixedStepAndNesting) {
    w->StartRoutine(w->Frames(3));
    EXPECT_EQ(w->resumed, 0); // started in this frame, resumes in the next
    loop.Step(2);
    EXPECT_EQ(w->resumed, 2);
    // One round is left after the first two, so five more frames end at 3.
    loop.Step(5);
    EXPECT_EQ(w->resumed, 3);

    w->resumed = 0;
    w->StartRoutine(w->Until());
    loop.Step(3);
    EXPECT_EQ(w->resumed, 0);
    w->flag = true;
    loop.Step(1);
    EXPECT_EQ(w->resumed, 1);

    Time::SetFixedDeltaTime(0.02f);
    w->StartRoutine(w->Fixed());
    // Each 0.04 s frame holds two fixed steps of 0.02 s, so three frames resume it 6 times.
    loop.Step(3, 0.04);
    EXPECT_EQ(w->fixedResumes, 6);

    w->StartRoutine(w->Outer());
    EXPECT_EQ(w->steps, (std::vector<std::string>{"outer start", "inner start"}));
    loop.Step(1);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(Routines, StoppedByHandleByDeactivationAndByDestruction) {
    RoutineHandle h = w->StartRoutine(w->Frames(100));
    loop.Step(1);
    // The loop had 99 rounds to go; the count staying at 1 shows that the handle ended it.
    w->StopRoutine(h);
    loop.Step(3);
    EXPECT_EQ(w->resumed, 1);

    w->resumed = 0;
    w->SetEnabled(false); // disabling the component alone keeps its routines
    w->StartRoutine(w->Frames(100));
    loop.Step(2);
    EXPECT_EQ(w->resumed, 2);
    w->SetEnabled(true);
    // Deactivating the object drops its routines rather than pausing them, hence the count of 0.
    // Activating it again needs a new start.
    w->gameObject().SetActive(false);
    loop.Step(2);
    EXPECT_EQ(w->resumed, 2);
    EXPECT_EQ(loop.world().routines().count(), 0u);

    LogCapture log;
    // An inactive object refuses the start and returns a handle that reads false.
    EXPECT_FALSE(w->StartRoutine(w->Frames(1)));
    EXPECT_EQ(log.Count(LogLevel::Warning, "inactive"), 1);

    w->gameObject().SetActive(true);
    w->StartRoutine(w->Frames(100));
    GameObject::Destroy(&w->gameObject());
    loop.Step(1);
    EXPECT_EQ(loop.world().routines().count(), 0u);
}

TEST_F(Routines, AnExceptionEndsTheRoutineWithAnError) {
    LogCapture log;
    w->StartRoutine(w->Throws());
    // The throw comes in the first frame; the second shows that the loop carries on after it.
    loop.Step(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Routine] - stopped by an exception: boom"));
    EXPECT_EQ(loop.world().routines().count(), 0u);
}
