// The held object's motion: sway, pose offsets, the land dip and the choice
// of pose from what the player does.
#include <cmath>

#include "game/core/GameLayers.h"
#include "game/player/fp/FPMotion.h"
#include "tests/game/player/fp/FPFixture.h"

namespace Emberwild::FPTest {
namespace {

using Engine::Vector2;
using Engine::Vector3;

TEST(Sway, EasesTowardsTheScaledInputAndNeverOvershoots) {
    Sway sway;
    sway.Magnitude = {2.0f, -1.0f};
    sway.LerpSpeed = 5.0f;
    // The share covered is speed times time, 5 x 0.1 = 0.5. The target is the input times
    // Magnitude, (2, -1), so half way is (1, -0.5).
    sway.CalculateSway({1.0f, 1.0f}, 0.1f); // half way
    EXPECT_NEAR(sway.Value().x, 1.0f, 1e-5f);
    EXPECT_NEAR(sway.Value().y, -0.5f, 1e-5f);
    // Here the share would be 50; it is held at 1, or the value would fly far past the target.
    sway.CalculateSway({1.0f, 1.0f}, 10.0f); // a long frame lands on the target
    EXPECT_NEAR(sway.Value().x, 2.0f, 1e-5f);
    EXPECT_NEAR(sway.Value().y, -1.0f, 1e-5f);
    sway.Enabled = false;
    sway.CalculateSway({}, 1.0f);
    EXPECT_NEAR(sway.Value().x, 2.0f, 1e-5f) << "disabled, it holds";
}

TEST(TransformOffset, TurnsTheShorterWayAndContinuesFromAnother) {
    struct Case {
        float from, to, halfWay;
    };
    // Each update here covers half the way. From 350 to 10 the shorter way is +20, so half way is
    // 360; from 10 to 350 it is -20, giving 0. The angle is not wrapped, so 360 stays 360, and
    // -170 to 170 passes through -180.
    for (const Case c : {Case{350.0f, 10.0f, 360.0f}, Case{10.0f, 350.0f, 0.0f}, Case{0.0f, 90.0f, 45.0f},
                         Case{-170.0f, 170.0f, -180.0f}}) {
        TransformOffset offset;
        offset.m_LerpSpeed = 5.0f;
        offset.m_Rotation = {c.to, 0.0f, 0.0f};
        offset.ContinueFrom({}, {c.from, 0.0f, 0.0f});
        Vector3 position;
        Engine::Quaternion rotation;
        offset.Update(0.1f, position, rotation);
        EXPECT_NEAR(offset.CurrentRotation().x, c.halfWay, 1e-3f) << c.from << " to " << c.to;
    }
    TransformOffset idle, run;
    run.m_Position = {0.0f, -1.0f, 0.0f};
    run.ContinueFrom({1.0f, 2.0f, 3.0f}, {});
    // What is handed over is where the other offset is now, (1, 2, 3), and not the (0, -1, 0) it
    // was heading for. This keeps the object from jumping when the pose changes.
    idle.ContinueFrom(run);
    EXPECT_NEAR(idle.CurrentPosition().z, 3.0f, 1e-6f);
    idle.Reset();
    EXPECT_NEAR(idle.CurrentPosition().Magnitude(), 0.0f, 1e-6f);
}

class MotionTest : public FPFixture {
protected:
    MotionTest() {
        Engine::Transform* animated = axe->transform().Find(Content::kFPPivot);
        // FPMotion gets its own pivot under the animated one, so the clips move the parent and the
        // local position read by the tests shows the motion alone.
        pivot = &Engine::GameObject::Create("Motion", animated)->transform();
        motion = axe->gameObject().AddComponent<FPMotion>();
        motion->m_Pivot = pivot;
        // Sways and bobs are off so that the pose offsets and the land dip are what moves the
        // pivot. A test that needs a bob turns it on again before Begin.
        motion->m_MovementSway.Enabled = motion->m_RotationSway.Enabled = false;
        motion->m_WalkBob.m_Enabled = motion->m_AimBob.m_Enabled = motion->m_RunBob.m_Enabled = false;
        motion->m_LandBob.m_MaxBobDuration = 0.2f;
        motion->m_LandBob.m_MaxBobAmount = -0.1f;
        // These five poses share one target, so tests tell them apart by address through Pose()
        // and not by position. The idle offset is left out.
        for (TransformOffset* o : {&motion->m_RunOffset, &motion->m_AimOffset, &motion->m_OnLadderOffset,
                                   &motion->m_JumpOffset, &motion->m_TooCloseOffset})
            o->m_Position = {0.0f, -1.0f, 0.0f};
    }
    const TransformOffset* Pose() const { return motion->CurrentOffset(); }
    // How far the pivot strays from rest, up or down, during `seconds`.
    float BobDuring(double seconds) {
        float furthest = 0.0f;
        for (double t = 0; t < seconds; t += kFrame) {
            loop.Step(1, kFrame);
            furthest = std::max(furthest, std::fabs(pivot->localPosition().y));
        }
        return furthest;
    }
    // The lowest the pivot goes during `seconds` of frames of `frame` seconds.
    float LowestDuring(double seconds, double frame) {
        // Starting from zero means a pivot that only rises reports 0. The frame length is a
        // parameter because the dip is measured at several frame rates.
        float lowest = 0.0f;
        for (double t = 0; t < seconds; t += frame) {
            loop.Step(1, frame);
            lowest = std::min(lowest, pivot->localPosition().y);
        }
        return lowest;
    }

    Engine::Transform* pivot = nullptr;
    FPMotion* motion = nullptr;
};

TEST_F(MotionTest, TheLadderPoseWinsAndCloseUpPosesNeedAWeaponThatMayNotBeUsedThere) {
    Begin();
    Ready(Item("Stone Axe", 50.0f));
    EXPECT_EQ(Pose(), &motion->m_IdleOffset);
    hub->Run.ForceStart();
    loop.Step(1, kFrame);
    EXPECT_EQ(Pose(), &motion->m_RunOffset);
    Engine::GameObject* ladder = Engine::GameObject::Create("Ladder");
    hub->NearLadders.emplace_back(ladder);
    loop.Step(1, kFrame);
    EXPECT_EQ(Pose(), &motion->m_OnLadderOffset) << "even while running";
    hub->NearLadders.clear();
    hub->Run.ForceStop();

    Engine::GameObject* wall = Target(0.3f);
    // The wall has to be in the physics world and found by the player's ray before the pose can
    // depend on it.
    loop.Step(2, kFrame);
    hub->IsCloseToAnObject.Set(true);
    loop.Step(1, kFrame);
    EXPECT_EQ(Pose(), &motion->m_IdleOffset) << "an axe may be used up close";
    // The flag is changed with the axe already out, and one frame is enough because the pose is
    // chosen again in each update.
    axe->m_UseWhileNearObjects = false;
    loop.Step(1, kFrame);
    EXPECT_EQ(Pose(), &motion->m_TooCloseOffset);
    // Same wall, same distance: the layer is the one thing the test changes, and the pose goes
    // back to idle.
    wall->SetLayer(GameLayers::Hitbox);
    loop.Step(2, kFrame);
    EXPECT_EQ(Pose(), &motion->m_IdleOffset) << "a creature's hit box never counts as too close";
}

TEST_F(MotionTest, ANewDrawStartsFromTheIdlePoseAtRest) {
    Begin();
    Ready(Item("Stone Axe", 50.0f));
    hub->IsGrounded.Set(false);
    Seconds(1.0);
    EXPECT_EQ(Pose(), &motion->m_JumpOffset);
    // Makes sure the jump pose has been eased nearly all the way to -1, so there is something that
    // could wrongly carry over into the new draw.
    EXPECT_LT(motion->m_JumpOffset.CurrentPosition().y, -0.9f);
    hub->IsGrounded.Set(true);
    // No frame runs between these calls and the checks. The return to the idle pose at zero has to
    // happen inside them, or the first frame drawn would show the axe low.
    axe->On_Holster();
    axe->On_Draw(Item("Stone Axe", 50.0f));
    EXPECT_EQ(Pose(), &motion->m_IdleOffset);
    EXPECT_NEAR(motion->m_IdleOffset.CurrentPosition().Magnitude(), 0.0f, 1e-6f) << "not eased from the jump";
}

// The dip counts physics steps, so it lasts as long at 30 and at 120 frames a second.
TEST_F(MotionTest, TheLandDipLastsAsLongAtAnyFrameRateAndANewLandingRestartsIt) {
    Begin();
    Ready(Item("Stone Axe", 50.0f));
    for (const double frame : {1.0 / 30.0, 1.0 / 120.0}) {
        SCOPED_TRACE(frame);
        hub->Land.Send(12.0f);
        // The dip takes 0.2 s down and 0.2 s back, so 0.3 s is sure to include its lowest point.
        EXPECT_NEAR(LowestDuring(0.3, frame), -0.1f, 0.02f) << "the full dip at the strongest landing";
        // Called for the frames it runs and not for its result. It brings the time to 0.45 s, past
        // the 0.4 s of the full dip.
        LowestDuring(0.15, frame);
        EXPECT_NEAR(pivot->localPosition().y, 0.0f, 1e-4f) << "over after 2 x 0.2 s";
    }
    hub->Land.Send(12.0f);
    // Stops about where the first dip is deepest, the worst moment for a second landing. If the
    // two added up, the pivot would sink towards -0.2 instead of -0.1.
    LowestDuring(0.2, 0.02);
    hub->Land.Send(6.0f);
    EXPECT_NEAR(LowestDuring(0.5, 0.02), -0.1f, 0.02f) << "the curves are flat: any landing dips as deep";
    EXPECT_NEAR(pivot->localPosition().y, 0.0f, 1e-4f) << "one dip at a time";
}

TEST_F(MotionTest, AimingStillGivesNoBobAndWalkingAimedGivesTheAimBobAlone) {
    motion->m_AimBob.m_Enabled = motion->m_WalkBob.m_Enabled = true;
    // The walk bob is made a hundred times larger than the aim bob, so even a small part of it
    // leaking in would break the 0.05 limit below.
    motion->m_WalkBob.m_AmountY = 1.0f;
    motion->m_AimBob.m_AmountY = 0.01f;
    // With no aim offset the pivot rests at zero, and whatever BobDuring measures is bob.
    motion->m_AimOffset.m_Position = {};
    Begin();
    Ready(Item("Stone Axe", 50.0f));
    ASSERT_TRUE(hub->Aim.TryStart());
    hub->Walk.ForceStart();
    hub->Velocity.Set({0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(BobDuring(1.0), 0.0f, 1e-4f) << "speed 1 is standing";
    hub->Velocity.Set({0.0f, 0.0f, 3.0f});
    const float bob = BobDuring(2.0);
    // The lower limit shows that the aim bob does run; the upper one alone would also pass with no
    // bob at all.
    EXPECT_GT(bob, 0.001f);
    EXPECT_LT(bob, 0.05f) << "the walk bob stays out while aiming";
}

} // namespace
} // namespace Emberwild::FPTest
