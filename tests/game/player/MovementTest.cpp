/*
 * Checks the player controller's speeds, run, jump, crouch, slopes and falls on the shared
 * fixture. Most tests first settle the capsule on the ground, then set the movement input or start
 * an activity on the hub, step frames and compare the controller's or the capsule's values with
 * numbers worked out from the geometry. Speeds and slopes run as tables, one fresh scene for each
 * row.
 */
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "tests/game/player/MovementFixture.h"

using namespace Engine;

namespace Emberwild::PlayerTest {
namespace {

// One row of the speed table: input and activities go in, and expected is the desired speed after
// one frame.
struct SpeedCase {
    const char* name;
    Vector2 input;
    bool run;
    bool crouch;
    float speedFactor;
    float expected;
};

class MovementSpeeds : public MovementFixture, public ::testing::WithParamInterface<SpeedCase> {};

// The speed follows from the input direction and the activities; the
// replacements for sideways and backward ignore the speed factor, and so
// the run multiplier is lost once a factor changes the forward speed.
TEST_P(MovementSpeeds, DesiredSpeedFollowsTheTable) {
    const SpeedCase& c = GetParam();
    Settle();
    hub->MovementSpeedFactor.Set(c.speedFactor);
    // ForceStart puts the row into its state without depending on a TryStart being accepted.
    if (c.run) hub->Run.ForceStart();
    if (c.crouch) hub->Crouch.ForceStart();
    hub->MovementInput.Set(c.input);
    Frames(1);
    EXPECT_NEAR(movement->desiredSpeed(), c.expected, 1e-4f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, MovementSpeeds,
                         ::testing::Values(SpeedCase{"forward", {0, 1}, false, false, 1, 4.0f},
                                           SpeedCase{"sideways", {1, 0}, false, false, 1, 3.5f},
                                           SpeedCase{"backward", {0, -1}, false, false, 1, 3.0f},
                                           SpeedCase{"diagonal cut to length 1", {1, 1}, false, false, 1, 3.5f},
                                           SpeedCase{"backward diagonal", {0.7f, -0.7f}, false, false, 1, 3.0f},
                                           SpeedCase{"running forward", {0, 1}, true, false, 1, 7.2f},
                                           SpeedCase{"running sideways", {1, 0.5f}, true, false, 1, 6.3f},
                                           SpeedCase{"crouched forward", {0, 1}, false, true, 1, 2.8f},
                                           SpeedCase{
                                               "slowed running is not multiplied", {0, 1}, true, false, 0.5f, 2.0f}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so spaces
                             // in the row's name are replaced.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(MovementFixture, WalkingForwardForFiveSecondsCoversTwentyUnitsOnTheGround) {
    Settle();
    const Vector3 start = position();
    hub->MovementInput.Set({0, 1});
    Seconds(1.0);
    EXPECT_TRUE(hub->Walk.Active());
    // One second plus four at 4 units a second makes the 20 units; the tolerance leaves room for
    // getting up to speed.
    Seconds(4.0);
    EXPECT_NEAR((position() - start).Magnitude(), 20.0f, 0.5f);
    EXPECT_NEAR(position().y, start.y, 0.05f);
    EXPECT_TRUE(hub->IsGrounded.Get());
    hub->MovementInput.Set({0, 0});
    Frames(2);
    EXPECT_FALSE(hub->Walk.Active());
}

TEST_F(MovementFixture, RunningStopsAtZeroStaminaAndOnBackwardInput) {
    Settle();
    hub->MovementInput.Set({0, 1});
    Frames(1);
    ASSERT_TRUE(hub->Run.TryStart());
    Frames(1);
    EXPECT_TRUE(hub->Run.Active());
    EXPECT_FALSE(hub->Walk.Active()) << "running is not walking";
    hub->Stamina.Set(0.0f);
    Frames(1);
    EXPECT_FALSE(hub->Run.Active());
    EXPECT_FALSE(hub->Run.TryStart()) << "no stamina, no run";
    hub->Stamina.Set(50.0f);
    ASSERT_TRUE(hub->Run.TryStart());
    // Stamina is back at 50, so only the backward input can end this run.
    hub->MovementInput.Set({0, -1});
    Frames(1);
    EXPECT_FALSE(hub->Run.Active());
}

TEST_F(MovementFixture, JumpNeedsMoreThanFiveStaminaAndLandsWithTheJumpSpeed) {
    Settle();
    // Exactly 5 is refused; the limit is exclusive.
    hub->Stamina.Set(5.0f);
    EXPECT_FALSE(hub->Jump.TryStart());
    hub->Stamina.Set(6.0f);
    // A negative start value makes the speed check fail if no landing is ever reported.
    float landSpeed = -1.0f;
    hub->Land.AddListener([&](float speed) { landSpeed = speed; });
    ASSERT_TRUE(hub->Jump.TryStart());
    float highest = position().y;
    // The bound of 120 frames, two seconds, lets a jump that never lands fail the test instead of
    // hanging it.
    for (int i = 0; i < 120 && hub->Jump.Active(); ++i) {
        Frames(1);
        highest = std::max(highest, position().y);
    }
    EXPECT_FALSE(hub->Jump.Active()) << "landing ends the jump";
    EXPECT_NEAR(highest, 1.0f, 0.15f) << "the jump height";
    // By v = sqrt(2gh) a height of 1 and a speed of sqrt(40), about 6.32, belong to a gravity of
    // 20. One frame changes the speed by about 0.33, hence the wide tolerance.
    EXPECT_NEAR(landSpeed, std::sqrt(40.0f), 0.6f);
}

TEST_F(MovementFixture, UncrouchIsRefusedUnderALowCeilingAndWithinTheToggleInterval) {
    Settle();
    ASSERT_TRUE(hub->Crouch.TryStart());
    EXPECT_FALSE(hub->Crouch.TryStop()) << "a second toggle within 0.3 s is refused";
    // The wait gets past the toggle interval and also lets the capsule finish shrinking.
    Seconds(0.5);
    EXPECT_NEAR(capsule->height(), 1.0f, 1e-3f);
    // The ceiling's underside is at 1.6 - 0.1 = 1.5, above the crouched capsule of 1 but below the
    // standing one of 2.
    GameObject* ceiling = Block({0.0f, 1.6f, 0.0f}, {4.0f, 0.2f, 4.0f});
    Frames(1);
    EXPECT_FALSE(hub->Crouch.TryStop());
    EXPECT_TRUE(hub->Crouch.Active());
    EXPECT_TRUE(movement->crouched());
    Object::Destroy(ceiling);
    Frames(2);
    EXPECT_TRUE(hub->Crouch.TryStop());
    Seconds(0.5);
    EXPECT_NEAR(capsule->height(), 2.0f, 1e-3f);
}

// A new height routine replaces the running one, so a quick re-crouch never
// has two routines pulling the capsule in opposite directions.
TEST_F(MovementFixture, ARecrouchHalfwayEndsAtTheCrouchHeight) {
    Settle();
    ASSERT_TRUE(hub->Crouch.TryStart());
    // This wait and the next are just longer than the 0.3 s interval, so each toggle is accepted
    // soon after the one before it.
    Seconds(0.35);
    ASSERT_TRUE(hub->Crouch.TryStop());
    Seconds(0.32);
    ASSERT_TRUE(hub->Crouch.TryStart());
    Seconds(1.0);
    EXPECT_NEAR(capsule->height(), 1.0f, 1e-3f);
}

struct SlopeCase {
    float degrees;
    bool slides;
};

class Slopes : public MovementFixture, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(Slopes, SlideVelocityGrowsOnlyAboveTheSlideLimit) {
    const SlopeCase c = GetParam();
    // A limit of 60 lies above both tested angles, so the capsule's own limit does not tell the
    // cases apart and the slide depends on the controller's.
    capsule->SetSlopeLimit(60.0f);
    Block({0.0f, 0.0f, 10.0f}, {20.0f, 1.0f, 40.0f}, {-c.degrees, 0.0f, 0.0f});
    hub->transform().SetPosition({0.0f, 1.2f, 10.0f});
    // The peak is kept because the slide may already have slowed by the last frame.
    float most = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        most = std::max(most, movement->slideVelocity().Magnitude());
    }
    if (c.slides)
        EXPECT_GT(most, 0.5f);
    else
        EXPECT_LT(most, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Angles, Slopes, ::testing::Values(SlopeCase{20.0f, false}, SlopeCase{40.0f, true}));

TEST_F(MovementFixture, WalkingIntoAWallStartsNoSlide) {
    Settle();
    // The wall's near face is at z = 2 - 0.5 = 1.5. Its contact is vertical and must not be taken
    // for a steep slope.
    Block({0.0f, 2.0f, 2.0f}, {10.0f, 4.0f, 1.0f});
    hub->MovementInput.Set({0, 1});
    Seconds(2.0);
    EXPECT_LT(movement->slideVelocity().Magnitude(), 0.01f);
    EXPECT_LT(position().z, 1.5f) << "the wall stops the player";
}

TEST_F(MovementFixture, WalkingOffALedgeStartsTheFallFromRest) {
    // The ledge's top is at y = 5 and its edge at z = 2, a short walk from the start.
    Block({0.0f, 4.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
    hub->transform().SetPosition({0.0f, 5.05f, 0.0f});
    Seconds(0.5);
    ASSERT_TRUE(hub->IsGrounded.Get());
    hub->MovementInput.Set({0, 1});
    // The loop stops at the first frame off the ground, so the velocity below is that of the
    // fall's beginning. A downward speed built up while standing would show as less than -1.
    for (int i = 0; i < 120 && hub->IsGrounded.Get(); ++i) Frames(1);
    EXPECT_FALSE(hub->IsGrounded.Get());
    EXPECT_LE(movement->currentVelocity().y, 0.0f) << "walking off an edge starts the fall without an upward push";
    EXPECT_GT(movement->currentVelocity().y, -1.0f);
}

} // namespace
} // namespace Emberwild::PlayerTest
