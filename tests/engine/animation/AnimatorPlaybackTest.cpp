/*
 * Drives AnimatorPlayback frame by frame, without game objects, and checks what it reports.
 * Transitions read the values set through parameters() during Update, and Start, Update and Play
 * append enters, exits and events to a vector the caller hands in. The fixture calls Start before
 * each test. Frames are 0.05 s unless a test passes its own step, and the frame that enters a
 * state adds no time to it.
 */
#include "engine/animation/AnimatorPlayback.h"

#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

using namespace Engine;
using Kind = AnimatorHappening::Kind;
using T = AnimatorParameterType;
using M = AnimatorConditionMode;

namespace {

// Idle (loop) --Draw trigger--> Draw (0.5 s, events at 0.5 and 1) --exit time, 0.2 s fade--> Idle;
// any state --Hide trigger--> Hide.
std::shared_ptr<AnimatorController> WeaponController() {
    auto c = std::make_shared<AnimatorController>();
    // Draw Speed needs its default of 1, since it multiplies the rate of Draw and 0 would freeze
    // that state.
    c->parameters = {{"Draw", T::Trigger}, {"Hide", T::Trigger}, {"Draw Speed", T::Float, 1.0f},
                     {"Aim", T::Bool},     {"Weapon", T::Int},   {"X", T::Float}};
    AnimatorLayerDef base{.name = "Base"};
    base.states = {
        {.name = "Idle", .length = 1.0f, .loop = true, .events = {{.normalizedTime = 0.25f, .function = "Step"}}},
        {.name = "Draw",
         .length = 0.5f,
         .speedParameter = "Draw Speed",
         .events = {{.normalizedTime = 0.5f, .function = "DrawHalf"}, {.normalizedTime = 1.0f, .function = "DrawEnd"}}},
        {.name = "Hide", .length = 1.0f},
    };
    // Draw has no transition of its own on the Draw trigger, which lets a second trigger wait
    // there. The empty from stands for any state.
    base.transitions = {
        {.from = "Idle", .to = "Draw", .conditions = {{"Draw", M::If}}},
        {.from = "Draw", .to = "Idle", .hasExitTime = true, .exitTime = 1.0f, .duration = 0.2f},
        {.from = "", .to = "Hide", .conditions = {{"Hide", M::If}}},
    };
    c->layers = {base, {.name = "Upper", .defaultWeight = 0.0f, .states = {{.name = "Empty"}}}};
    return c;
}

// An empty fn counts by kind and state alone. Happenings may carry no event, so x.event is tested
// before its function is read.
int Count(const std::vector<AnimatorHappening>& h, Kind kind, const std::string& state, const std::string& fn = "") {
    return static_cast<int>(std::count_if(h.begin(), h.end(), [&](const AnimatorHappening& x) {
        return x.kind == kind && x.state->name == state && (fn.empty() || (x.event && x.event->function == fn));
    }));
}

class AnimatorPlaybackTest : public ::testing::Test {
protected:
    AnimatorPlayback anim{WeaponController()};
    std::vector<AnimatorHappening> happened;

    void SetUp() override { anim.Start(happened); }
    // Steps frames and returns what happened during them only.
    std::vector<AnimatorHappening> Frames(int n, float dt = 0.05f) {
        std::vector<AnimatorHappening> out;
        for (int i = 0; i < n; ++i) anim.Update(dt, out);
        return out;
    }
};

} // namespace

TEST_F(AnimatorPlaybackTest, StartEntersEachLayersDefaultStateAndKeepsBaseWeightFull) {
    EXPECT_EQ(Count(happened, Kind::StateEnter, "Idle"), 1);
    EXPECT_EQ(Count(happened, Kind::StateEnter, "Empty"), 1);
    EXPECT_FLOAT_EQ(anim.GetLayerWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(anim.GetLayerWeight(1), 0.0f);
    anim.SetLayerWeight(1, 7.0f);
    EXPECT_FLOAT_EQ(anim.GetLayerWeight(1), 1.0f);
}

TEST_F(AnimatorPlaybackTest, TriggerTransitionEntersOnceAndConsumesTheTrigger) {
    anim.parameters().SetTrigger("Draw");
    auto h = Frames(3);
    EXPECT_EQ(Count(h, Kind::StateExit, "Idle"), 1);
    EXPECT_EQ(Count(h, Kind::StateEnter, "Draw"), 1);
    EXPECT_FALSE(anim.parameters().GetBool("Draw"));
    EXPECT_EQ(anim.GetCurrentStateInfo(0).name(), "Draw");
}

TEST_F(AnimatorPlaybackTest, TriggerStaysSetUntilATransitionUsesIt) {
    anim.parameters().SetTrigger("Draw");
    Frames(1);
    anim.parameters().SetTrigger("Draw"); // Draw has no transition on it: it must wait
    // About 10 frames for Draw to end and 4 for the fade leave some 6, too few for the second Draw
    // to run its 10 and enter Idle again. Both counts are therefore exactly 1.
    auto h = Frames(20);                  // Draw ends, fades to Idle, then Idle takes the trigger
    EXPECT_EQ(Count(h, Kind::StateEnter, "Idle"), 1);
    EXPECT_EQ(Count(h, Kind::StateEnter, "Draw"), 1);
    EXPECT_FALSE(anim.parameters().GetBool("Draw"));
}

TEST_F(AnimatorPlaybackTest, EventAtHalfTheLengthFiresOnTheFrameThatCrossesIt) {
    anim.parameters().SetTrigger("Draw");
    Frames(1); // entered Draw at normalised 0
    // 0.5 of a 0.5 s state is 0.25 s: the 5th frame of 0.05 s.
    for (int frame = 1; frame <= 6; ++frame) {
        auto h = Frames(1);
        EXPECT_EQ(Count(h, Kind::Event, "Draw", "DrawHalf"), frame == 5 ? 1 : 0) << "frame " << frame;
    }
    // 6 frames make 0.3 s, and 0.3 / 0.5 = 0.6.
    EXPECT_NEAR(anim.GetCurrentStateInfo(0).normalizedTime, 0.6f, 1e-4f);
}

TEST_F(AnimatorPlaybackTest, SpeedParameterScalesTheStateRate) {
    anim.parameters().SetFloat("Draw Speed", 2.0f);
    anim.parameters().SetTrigger("Draw");
    Frames(1);
    // 3 frames give 0.3 s of state time, or 0.6 normalised. At normal speed it would be 0.3, short
    // of the event at 0.5.
    auto h = Frames(3); // 0.15 s at double speed is past 0.25 s of state time
    EXPECT_EQ(Count(h, Kind::Event, "Draw", "DrawHalf"), 1);
    EXPECT_FLOAT_EQ(anim.GetCurrentStateInfo(0).speed, 2.0f);
}

TEST_F(AnimatorPlaybackTest, ExitTimeTransitionCrossFadesThenLeavesTheSource) {
    anim.parameters().SetTrigger("Draw");
    Frames(1);
    auto h = Frames(10); // Draw reaches normalised 1 at 0.5 s
    EXPECT_EQ(Count(h, Kind::Event, "Draw", "DrawEnd"), 1);
    // The target is entered when the fade begins, but the source is left only when it ends. In
    // between, Draw is still the current state and Idle the next one.
    EXPECT_TRUE(anim.IsInTransition(0));
    EXPECT_EQ(anim.GetCurrentStateInfo(0).name(), "Draw");
    EXPECT_EQ(anim.GetNextStateInfo(0).name(), "Idle");
    EXPECT_EQ(Count(h, Kind::StateEnter, "Idle"), 1);
    EXPECT_EQ(Count(h, Kind::StateExit, "Draw"), 0);
    h = Frames(4); // 0.2 s fade
    EXPECT_EQ(Count(h, Kind::StateExit, "Draw"), 1);
    EXPECT_FALSE(anim.IsInTransition(0));
    EXPECT_EQ(anim.GetCurrentStateInfo(0).name(), "Idle");
}

TEST_F(AnimatorPlaybackTest, PlayAtTheEndJumpsToTheStateAtNormalisedOne) {
    anim.parameters().SetTrigger("Draw");
    Frames(1);
    std::vector<AnimatorHappening> h;
    // Play acts at once, without an Update: the exit and the enter land in h.
    anim.Play("Hide", 0, 1.0f, h);
    EXPECT_EQ(Count(h, Kind::StateExit, "Draw"), 1);
    EXPECT_EQ(Count(h, Kind::StateEnter, "Hide"), 1);
    AnimatorStateInfo info = anim.GetCurrentStateInfo(0);
    EXPECT_TRUE(info.IsName("Hide"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 1.0f);
    h.clear();
    // An unknown state, or a layer index beyond the two that exist, reports nothing and leaves
    // Hide playing.
    anim.Play("Nope", 0, 0.0f, h);
    anim.Play("Hide", 5, 0.0f, h);
    EXPECT_TRUE(h.empty());
    EXPECT_TRUE(anim.GetCurrentStateInfo(0).IsName("Hide"));
}

TEST_F(AnimatorPlaybackTest, AnyStateTransitionDoesNotReenterItsOwnTarget) {
    anim.parameters().SetTrigger("Hide");
    auto h = Frames(1);
    EXPECT_EQ(Count(h, Kind::StateEnter, "Hide"), 1);
    // Hide is now current and the any-state transition leads to Hide itself. Were it taken, the
    // state would restart on each trigger.
    anim.parameters().SetTrigger("Hide");
    h = Frames(3);
    EXPECT_EQ(Count(h, Kind::StateEnter, "Hide"), 0);
    EXPECT_TRUE(anim.parameters().GetBool("Hide")); // still waiting for a transition to use it
}

TEST_F(AnimatorPlaybackTest, LoopingStateFiresItsEventOncePerLoopEvenOnHugeSteps) {
    // The event at 0.25 is crossed at 0.25, 1.25 and 2.25 s.
    EXPECT_EQ(Count(Frames(60), Kind::Event, "Idle", "Step"), 3); // 3 s of a 1 s loop
    // 1000 s would pass the event 1000 times; the expected 8 means that one update reports a
    // limited number of loops.
    EXPECT_EQ(Count(Frames(1, 1000.0f), Kind::Event, "Idle", "Step"), 8);
}

TEST_F(AnimatorPlaybackTest, ConditionsCompareEachParameterType) {
    auto& p = anim.parameters();
    p.SetFloat("X", 0.5f);
    p.SetInteger("Weapon", 2);
    p.SetBool("Aim", false);
    struct Case {
        AnimatorCondition condition;
        bool expected;
    };
    // Greater is strict, as 0.5 against 0.5 shows, and a condition on a parameter that does not
    // exist does not hold.
    const Case cases[] = {
        {{"X", M::Greater, 0.4f}, true},     {{"X", M::Greater, 0.5f}, false},
        {{"X", M::Less, 0.6f}, true},        {{"Weapon", M::Equals, 2}, true},
        {{"Weapon", M::NotEqual, 2}, false}, {{"Weapon", M::Greater, 1}, true},
        {{"Aim", M::IfNot}, true},           {{"Aim", M::If}, false},
        {{"Missing", M::If}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.Holds(c.condition), c.expected) << c.condition.parameter << " mode " << int(c.condition.mode);
}

TEST_F(AnimatorPlaybackTest, DampedFloatApproachesTheTargetWithoutJumping) {
    auto& p = anim.parameters();
    // Each damped call covers only part of the way, so callers have to repeat it: one call ends
    // below half, 100 more come within 0.001 of the target.
    p.SetFloat("X", 1.0f, 0.1f, 0.02f);
    float first = p.GetFloat("X");
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.5f);
    for (int i = 0; i < 100; ++i) p.SetFloat("X", 1.0f, 0.1f, 0.02f);
    EXPECT_NEAR(p.GetFloat("X"), 1.0f, 1e-3f);
}

TEST_F(AnimatorPlaybackTest, UnknownOrMistypedParametersChangeNothingAndWarnOncePerName) {
    auto& p = anim.parameters();
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) p.SetBool("Nope", true);
    // Three writes to the same wrong name give one warning, so a mistake repeated each frame does
    // not flood the log.
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Nope'"), 1);
    p.SetFloat("Aim", 3.0f); // a bool
    p.SetTrigger("Weapon");  // an int
    EXPECT_FALSE(p.GetBool("Aim"));
    EXPECT_EQ(p.GetInteger("Weapon"), 0);
    EXPECT_FLOAT_EQ(p.GetFloat("Nope"), 0.0f);
    EXPECT_TRUE(p.Has("Aim", T::Bool));
    EXPECT_FALSE(p.Has("Aim", T::Float));
}
