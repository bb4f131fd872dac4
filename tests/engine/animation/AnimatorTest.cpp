/*
 * Runs the Animator component on game objects inside a headless loop and checks what reaches the
 * code around it. A trigger set on the animator takes effect at the next step; state changes then
 * go to the behaviour added for that state and to receivers on the same object, which also get the
 * timed events. The last test follows a state's tracks into the local pose of a child transform.
 */
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace Engine;
using T = AnimatorParameterType;
using M = AnimatorConditionMode;

namespace {

std::shared_ptr<AnimatorController> MeleeController() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Attack", T::Trigger}, {"Hit Speed", T::Float, 1.0f}};
    AnimatorLayerDef base{.name = "Base"};
    base.states = {
        {.name = "Idle", .length = 1.0f, .loop = true},
        {.name = "Swing",
         .length = 0.4f,
         .events = {{.normalizedTime = 0.5f, .function = "Hit"}, {.normalizedTime = 0.9f, .function = "Unheard"}}}};
    // Swing leaves by itself at normalised 1 with no fade, so a swing lasts 8 frames of 0.05 s.
    base.transitions = {{.from = "Idle", .to = "Swing", .conditions = {{"Attack", M::If}}},
                        {.from = "Swing", .to = "Idle", .hasExitTime = true, .exitTime = 1.0f}};
    c->layers = {base};
    return c;
}

// Relay on the same object, as the melee weapons have.
struct MeleeRelay : Component, AnimationEventReceiver, AnimatorStateReceiver {
    std::vector<long long> hitFrames;
    std::vector<std::string> entered;
    // Returns whether the event was handled. Unheard gets false from the only receiver here, and
    // that is what brings the warning.
    bool OnAnimationEvent(const AnimationEvent& e) override {
        if (e.function != "Hit") return false;
        hitFrames.push_back(Time::frameCount());
        return true;
    }
    void OnAnimatorStateEnter(const AnimatorStateInfo& info, int) override { entered.push_back(info.name()); }
};

struct SwingCounter : StateBehaviour<SwingCounter> {
    int enters = 0, updates = 0, exits = 0;
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++enters; }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updates; }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { ++exits; }
};

class AnimatorTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order: the loop first, then the weapon, then the
    // animator that the behaviour is added to. Moving a later one up would use a pointer not yet
    // set.
    HeadlessLoop loop;
    GameObject* weapon = GameObject::Create("Axe");
    Animator* animator = weapon->AddComponent<Animator>(MeleeController());
    MeleeRelay* relay = weapon->AddComponent<MeleeRelay>();
    SwingCounter* swing = animator->AddBehaviour<SwingCounter>(0, "Swing");

    void Frames(int n) { loop.Step(n, 0.05); }
};

} // namespace

TEST_F(AnimatorTest, TriggerEntersTheStateOnceAndTheHalfwayEventFiresOnItsFrame) {
    Frames(1);
    // The trigger is taken in the next step, whose frame number is one higher than the present
    // one.
    long long setFrame = Time::frameCount() + 1;
    LogCapture log;
    animator->SetTrigger("Attack");
    // 12 frames hold the entry, the 8 of the swing and a few of Idle, so the exit is seen as well.
    Frames(12);
    EXPECT_EQ(swing->enters, 1);
    EXPECT_EQ(swing->exits, 1);
    EXPECT_EQ(std::count(relay->entered.begin(), relay->entered.end(), "Swing"), 1);
    // Entered at the trigger's frame; 0.5 of 0.4 s is 0.2 s = 4 frames of 0.05 s later.
    EXPECT_EQ(relay->hitFrames, std::vector<long long>{setFrame + 4});
    EXPECT_GT(swing->updates, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Unheard'"), 1); // warned once, not every swing
    animator->SetTrigger("Attack");
    Frames(12);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Unheard'"), 1);
}

TEST_F(AnimatorTest, PlayAtTheEndReportsTheStateAndNormalisedTime) {
    Frames(1);
    animator->Play("Swing", 0, 1.0f);
    AnimatorStateInfo info = animator->GetCurrentStateInfo();
    EXPECT_EQ(info.name(), "Swing");
    EXPECT_FLOAT_EQ(info.normalizedTime, 1.0f);
    // Counted before any step: Play calls the behaviour itself rather than leaving it to the next
    // update.
    EXPECT_EQ(swing->enters, 1);
    Frames(1); // exit time already reached: back to Idle
    EXPECT_EQ(animator->GetCurrentStateInfo().name(), "Idle");
    EXPECT_EQ(swing->exits, 1);
}

TEST_F(AnimatorTest, CopiesGetTheirOwnBehavioursAndPlayback) {
    Frames(1);
    animator->SetTrigger("Attack");
    Frames(1);
    GameObject* copy = GameObject::Instantiate(*weapon);
    auto* copiedAnimator = copy->GetComponent<Animator>();
    ASSERT_NE(copiedAnimator, nullptr);
    auto* copiedSwing = copiedAnimator->GetBehaviour<SwingCounter>();
    ASSERT_NE(copiedSwing, nullptr);
    EXPECT_NE(copiedSwing, swing);
    EXPECT_EQ(copiedAnimator->GetCurrentStateInfo().name(), "Idle"); // playback starts afresh
    EXPECT_EQ(animator->GetCurrentStateInfo().name(), "Swing");
    // Taken as a baseline, so the test does not depend on whether a copied counter starts at 0 or
    // at the original's 1.
    int copiedEnters = copiedSwing->enters;
    copiedAnimator->SetTrigger("Attack");
    Frames(2);
    EXPECT_EQ(copiedSwing->enters, copiedEnters + 1);
    // The trigger on the copy has not reached the original, which is still in its first swing.
    EXPECT_EQ(swing->enters, 1);
}

TEST_F(AnimatorTest, SpeedLayerWeightAndMissingControllerAreSafe) {
    animator->SetSpeed(2.0f);
    Frames(1);
    // 0.05 s at double speed is 0.1 s of Idle's 1 s length.
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.1f);
    EXPECT_TRUE(animator->HasParameter("Attack", T::Trigger));
    EXPECT_FALSE(animator->HasParameter("Attack", T::Bool));
    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    LogCapture log;
    bare->SetTrigger("Die");
    bare->Play("Hide");
    EXPECT_EQ(log.Count(LogLevel::Warning, "has no controller"), 2);
    EXPECT_FALSE(bare->HasParameter("Die"));
    EXPECT_EQ(bare->GetCurrentStateInfo().state, nullptr);
    // Steps an animator that has no controller, to show that its update copes.
    Frames(2);
}

TEST(AnimatorTracks, AStateKeysTheLocalPoseOfNamedTransformsAndHoldsItsLastKey) {
    HeadlessLoop loop;
    LogCapture log;
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Die", T::Trigger}};
    AnimatorLayerDef base{.name = "Base"};
    const Quaternion lying = Quaternion::Euler({90, 0, 0});
    // Only Death has tracks. Hips goes from y 1 to 0.2 while turning to lie flat, and Hips/Missing
    // names a child that is never made.
    base.states = {{.name = "Idle", .loop = true},
                   {.name = "Death",
                    .length = 1.0f,
                    .tracks = {{"Hips", {{0.0f, {0, 1, 0}, Quaternion::Identity()}, {1.0f, {0, 0.2f, 0}, lying}}},
                               {"Hips/Missing", {{0.0f, {}, Quaternion::Identity()}}}}}};
    base.transitions = {{.to = "Death", .conditions = {{"Die", M::If}}}};
    c->layers = {base};
    GameObject* body = GameObject::Create("Body");
    GameObject* hips = GameObject::Create("Hips", &body->transform());
    auto* animator = body->AddComponent<Animator>(c);
    loop.Step(2, 0.05);
    EXPECT_EQ(hips->transform().localPosition(), Vector3::Zero()) << "a state without tracks leaves poses alone";
    animator->SetTrigger("Die");
    loop.Step(10, 0.05); // half of the state
    // Halfway between 1 and 0.2 is 0.6. The step that enters Death adds no time, so only 0.45 s
    // have passed and y is nearer 0.64, which the tolerance of 0.06 allows.
    EXPECT_NEAR(hips->transform().localPosition().y, 0.6f, 0.06f);
    loop.Step(30, 0.05);
    // 40 steps are 2 s, twice the length of the state: it does not loop, so the last key stays.
    EXPECT_NEAR(hips->transform().localPosition().y, 0.2f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(hips->transform().localRotation(), lying), 0.0f, 0.1f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "the missing path warns once";
}
