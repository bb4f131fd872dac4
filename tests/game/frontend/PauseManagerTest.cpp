// The pause menu: alone it stops time and sound, online the world runs on;
// in both the screens swap, the player's input object goes quiet and the
// character's movement input is cleared; resuming undoes it all.
#include "game/frontend/PauseManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/multiplayer/NetworkService.h"

using namespace Engine;

namespace Emberwild::FrontendTest {
namespace {

// Builds the pause manager with bare objects standing in for its two screens and the input object,
// so a test can read the result of SetPause from their active flags.
class PauseManagerTest : public ::testing::Test {
protected:
    PauseManagerTest() {
        GameObject* player = GameObject::Create("Player");
        hub = player->AddComponent<PlayerEventHandler>();
        GameController::LocalPlayer = hub;
        pause = GameObject::Create("PauseManager")->AddComponent<PauseManager>();
        pause->mainCanvas = GameObject::Create("GameScreen");
        pause->pauseCanvas = GameObject::Create("PauseScreen");
        pause->playerInput = GameObject::Create("PlayerInput");
        pause->pauseCanvas->SetActive(false);
        // The screens, the input object and the local player are all set before this first frame,
        // so the manager never runs without them.
        loop.Step();
    }
    // The local player, the sound pause and the time scale are static and outlive the fixture. A
    // test that ended while paused would otherwise start the next one with time stopped.
    ~PauseManagerTest() override {
        GameController::LocalPlayer = nullptr;
        AudioSystem::SetPaused(false);
        Time::SetTimeScale(1.0f);
    }
    // The game screen and the input object go together, and the pause screen is their opposite.
    void ExpectScreens(bool paused) {
        EXPECT_EQ(pause->mainCanvas->activeSelf(), !paused);
        EXPECT_EQ(pause->pauseCanvas->activeSelf(), paused);
        EXPECT_EQ(pause->playerInput->activeSelf(), !paused);
    }

    HeadlessLoop loop;
    PlayerEventHandler* hub = nullptr;
    PauseManager* pause = nullptr;
};

TEST_F(PauseManagerTest, AloneAPauseStopsTimeAndSoundAndResumeRestartsThem) {
    // Movement is held before the pause, so the zero read afterwards proves that pausing cleared
    // it.
    hub->MovementInput.Set({0, 1});
    pause->SetPause(true);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(AudioSystem::paused());
    EXPECT_EQ(hub->MovementInput.Get(), Vector2::Zero()) << "a held stick no longer walks";
    ExpectScreens(true);
    // At time scale 0 ten frames add exactly nothing, so the times are compared without a
    // tolerance.
    const float before = Time::time();
    loop.Step(10);
    EXPECT_EQ(Time::time(), before);
    pause->SetPause(false);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioSystem::paused());
    ExpectScreens(false);
}

TEST_F(PauseManagerTest, OnlineTheWorldRunsOnBehindThePauseScreen) {
    // The service joins the world after the manager's first frame, so the manager has to look for
    // it when it pauses.
    loop.world().AddSystem<NetworkService>(); // a client that is not in offline mode
    pause->SetPause(true);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioSystem::paused());
    ExpectScreens(true);
    pause->SetPause(false);
    ExpectScreens(false);
}

TEST_F(PauseManagerTest, LeavingTheSceneWhilePausedLeavesTimeRunning) {
    pause->SetPause(true);
    // No SetPause(false) is called: destroying the manager has to restore time and sound by
    // itself. The step lets the destruction take place.
    Object::Destroy(&pause->gameObject());
    loop.Step();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioSystem::paused());
}

} // namespace
} // namespace Emberwild::FrontendTest
