/*
 * Covers the camera's feel: shakes, head bob and mouse look. The first tests call ShakeInstance
 * and TrigonometricBob by hand, without stepping the loop. The fixture tests build a player with a
 * look root and a camera below it, send events through the player's hub or feed touch axes, step a
 * frame and read the shake count or the look angles. The last test builds its own player, because
 * it needs a MouseLook whose look root is not assigned.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/input/InputSystem.h"
#include "engine/util/Random.h"
#include "game/core/HealthEventData.h"
#include "game/core/PlayerEventHandler.h"
#include "game/player/FPCameraController.h"
#include "game/player/MouseLook.h"
#include "game/player/ShakeInstance.h"
#include "game/player/TrigonometricBob.h"

using namespace Engine;

namespace Emberwild::PlayerTest {
namespace {

TEST(ShakeInstanceTest, AZeroFadeOutStopsAtOnceWithoutDividingByZero) {
    HeadlessLoop loop;
    // The last two arguments are the fade-in and fade-out times. With both at zero the shake
    // starts fading out at once, and the first update has to end it.
    ShakeInstance shake(10.0f, 3.0f, 0.0f, 0.0f);
    EXPECT_EQ(shake.CurrentState(), ShakeState::FadingOut) << "no fade-in starts at full strength";
    const Vector3 out = shake.UpdateShake();
    EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z));
    EXPECT_EQ(shake.CurrentState(), ShakeState::Inactive);
    EXPECT_FALSE(shake.IsShaking());
}

TEST(ShakeInstanceTest, FadesInHoldsUntilToldAndFadesOut) {
    HeadlessLoop loop;
    // Without fade times in the constructor the shake has no end of its own and stays Sustained
    // until StartFadeOut.
    ShakeInstance held(5.0f, 2.0f);
    held.StartFadeIn(0.1f);
    EXPECT_EQ(held.CurrentState(), ShakeState::FadingIn);
    // The loop is not stepped; each UpdateShake call advances the fade itself, and 20 calls are
    // more than the 0.1 s fade needs.
    for (int i = 0; i < 20; ++i) held.UpdateShake();
    EXPECT_EQ(held.CurrentState(), ShakeState::Sustained) << "a held shake waits for its owner";
    held.StartFadeOut(0.1f);
    EXPECT_EQ(held.CurrentState(), ShakeState::FadingOut);
    for (int i = 0; i < 20; ++i) held.UpdateShake();
    EXPECT_EQ(held.CurrentState(), ShakeState::Inactive);

    ShakeInstance once(5.0f, 2.0f, 0.05f, 0.05f);
    for (int i = 0; i < 40; ++i) once.UpdateShake();
    EXPECT_EQ(once.CurrentState(), ShakeState::Inactive) << "both fade times: in, then out by itself";
}

TEST(TrigonometricBobTest, CooldownSettlesTowardsTheNearestRestPoseAhead) {
    // The rest poses lie at multiples of 0.5 and the nearest one wins, even when it lies behind:
    // 0.6 goes back to 0.5, while 0.8 goes on to 1.0.
    const struct { float stoppedAt, settlesTo; } cases[] = {{0.3f, 0.5f}, {0.6f, 0.5f}, {0.8f, 1.0f}, {0.1f, 0.0f}};
    for (const auto& c : cases) {
        TrigonometricBob bob;
        bob.SetTime(c.stoppedAt);
        Vector3 out;
        // 200 steps of 0.05 s give the cooldown ten seconds, enough to come within the tolerance
        // of its target.
        for (int i = 0; i < 200; ++i) out = bob.Cooldown(0.05f);
        EXPECT_NEAR(bob.Time(), c.settlesTo, 1e-3f) << c.stoppedAt;
        EXPECT_NEAR(out.y, 0.0f, 1e-3f) << "at rest height";
    }
    TrigonometricBob off;
    off.m_Enabled = false;
    EXPECT_EQ(off.CalculateBob(4.0f, 0.1f), Vector3::Zero());
}

class CameraFixture : public ::testing::Test {
protected:
    CameraFixture() {
        // A fixed seed gives each test the same random numbers.
        Random::InitState(3);
        GameObject* player = GameObject::Create("Player");
        hub = player->AddComponent<PlayerEventHandler>();
        // This tryer accepts every health change and does nothing else, so Try succeeds and the
        // camera can react while Health keeps its value.
        hub->ChangeHealth.SetTryer([](HealthEventData&) { return true; });
        GameObject* look = GameObject::Create("LookRoot", &player->transform());
        mouseLook = look->AddComponent<MouseLook>();
        mouseLook->m_LookRoot = &look->transform();
        mouseLook->m_PlayerRoot = &player->transform();
        mouseLook->m_Sensitivity = 1.0f;
        GameObject* mount = GameObject::Create("Camera", &look->transform());
        camera = mount->AddComponent<FPCameraController>();
        camera->m_Player = hub;
        // The references are assigned before this first frame; a MouseLook that runs without its
        // look root switches itself off.
        loop.Step(1);
    }

    // Both axes are set on each call, so a value from an earlier drag cannot carry over into the
    // next one.
    void Drag(float x, float y) {
        loop.world().GetSystem<InputSystem>()->input().SetAxisInput("Touch X", x);
        loop.world().GetSystem<InputSystem>()->input().SetAxisInput("Touch Y", y);
        loop.Step(1);
    }

    LogCapture log;
    // The loop is declared before input because members are built in declaration order and input
    // is added to the loop's world.
    HeadlessLoop loop;
    InputSystem& input = loop.world().AddSystem<InputSystem>();
    PlayerEventHandler* hub = nullptr;
    MouseLook* mouseLook = nullptr;
    FPCameraController* camera = nullptr;
};

TEST_F(CameraFixture, HitsAboveEightPointsAndLandingsAboveThreeShake) {
    // The limit is exclusive and concerns damage alone: a loss of 8 does not shake, a loss of 9
    // does, and healing 20 does not.
    const struct {
        float delta;
        bool shakes;
    } hits[] = {{-8.0f, false}, {-9.0f, true}, {20.0f, false}};
    for (const auto& h : hits) {
        // Shakes from an earlier hit may still be running, so each case compares with the count
        // just before it.
        const std::size_t before = camera->shakeCount();
        hub->ChangeHealth.Try(HealthEventData(h.delta, DamageType::Generic));
        EXPECT_EQ(camera->shakeCount() > before, h.shakes) << h.delta;
    }
    const std::size_t before = camera->shakeCount();
    // A landing speed of exactly 3 is still below the shake limit.
    hub->Land.Send(3.0f);
    EXPECT_EQ(camera->shakeCount(), before);
    hub->Land.Send(3.5f);
    EXPECT_EQ(camera->shakeCount(), before + 1);
}

TEST_F(CameraFixture, ShakesFadeAwayAndTheCameraComesToRest) {
    hub->Land.Send(10.0f);
    loop.Step(2);
    EXPECT_GT(camera->transform().localPosition().Magnitude(), 0.0f);
    loop.StepSeconds(3.0);
    EXPECT_EQ(camera->shakeCount(), 0u);
    EXPECT_LT(camera->transform().localPosition().Magnitude(), 1e-4f);
}

TEST_F(CameraFixture, DraggingUpLooksUpAndThePitchStopsAtItsLimits) {
    EXPECT_FLOAT_EQ(mouseLook->sensitivity, 1.0f) << "no stored sensitivity reads as 1";
    // At sensitivity 1 an axis value of 10 turns by 10 degrees. The following drags overshoot on
    // purpose: 10 + 500 stops at 60, and 60 - 1000 stops at -90.
    Drag(0.0f, 10.0f);
    EXPECT_FLOAT_EQ(mouseLook->lookAngle(), 10.0f) << "upward drag looks up";
    Drag(0.0f, 500.0f);
    EXPECT_FLOAT_EQ(mouseLook->lookAngle(), 60.0f);
    Drag(0.0f, -1000.0f);
    EXPECT_FLOAT_EQ(mouseLook->lookAngle(), -90.0f);
    EXPECT_LT(hub->LookDirection.Get().y, -0.99f) << "the look direction follows the pitch";
    // 720 is two full turns, so a wrapped yaw would read 0 here.
    Drag(720.0f, 0.0f);
    EXPECT_FLOAT_EQ(mouseLook->lookAngles().y, 720.0f) << "the yaw is never wrapped";
}

TEST_F(CameraFixture, LockedViewsAndDeadPlayersDoNotTurn) {
    mouseLook->lockState = true;
    Drag(0.0f, 10.0f);
    EXPECT_TRUE(hub->ViewLocked.Get());
    mouseLook->lockState = false;
    Drag(0.0f, 10.0f); // the lock clears at the end of this frame
    Drag(0.0f, 10.0f);
    // Of the three drags of 10 only the last one counted; the first was locked and the second
    // still saw the lock from the frame before.
    EXPECT_FLOAT_EQ(mouseLook->lookAngle(), 10.0f);
    hub->Health.Set(0.0f);
    Drag(0.0f, 10.0f);
    EXPECT_FLOAT_EQ(mouseLook->lookAngle(), 10.0f);
}

TEST(MouseLookTest, AMissingLookRootDisablesTheLookForGood) {
    LogCapture log;
    HeadlessLoop loop;
    GameObject* player = GameObject::Create("Player");
    player->AddComponent<PlayerEventHandler>();
    MouseLook* look = player->AddComponent<MouseLook>();
    loop.Step(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Assign the look root in the inspector!"));
    EXPECT_FALSE(look->enabled());
    // Code that switches the look back on after a pause must not revive one that was disabled for
    // its missing root.
    look->SetEnabledUnlessBroken(true); // resuming from a pause
    EXPECT_FALSE(look->enabled());
}

} // namespace
} // namespace Emberwild::PlayerTest
