// The map's loading overlay lifts in the first frame whose picture is right:
// the world camera on the local player and every window closed.
#include "game/frontend/LoadingOverlay.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/gui/Window.h"

using namespace Engine;

namespace Emberwild::FrontendTest {
namespace {

class LoadingOverlayTest : public ::testing::Test {
protected:
    LoadingOverlayTest() {
        overlay = GameObject::Create("Loading Overlay");
        overlay->AddComponent<LoadingOverlay>();
        camera = GameObject::Create("WorldCamera");
        GameController::WorldCamera = camera;
    }
    ~LoadingOverlayTest() override {
        GameController::WorldCamera = nullptr;
        GameController::LocalPlayer = nullptr;
    }
    // The inventory window as the screen builds it: its panel is its first child, shown until it runs.
    GUISystem::Window* AddWindow() {
        GameObject* window = GameObject::Create("Inventory Window");
        GameObject::Create("Content", &window->transform());
        return window->AddComponent<GUISystem::Window>();
    }
    // What the room's spawn does: the local player's hub, with the world camera riding on it.
    void Spawn() {
        GameObject* player = GameObject::Create("Player");
        GameController::LocalPlayer = player->AddComponent<PlayerEventHandler>();
        camera->transform().SetParent(&player->transform(), false);
    }

    LogCapture log;
    HeadlessLoop loop;
    GameObject* overlay = nullptr;
    GameObject* camera = nullptr;
};

TEST_F(LoadingOverlayTest, StaysUntilTheCameraRidesOnTheLocalPlayerThenLiftsInThatFrame) {
    AddWindow();
    loop.Step(5);
    EXPECT_TRUE(overlay->activeSelf()) << "no player yet";
    GameController::LocalPlayer = GameObject::Create("Player")->AddComponent<PlayerEventHandler>();
    loop.Step();
    EXPECT_TRUE(overlay->activeSelf()) << "a player, but the camera is still where the scene put it";
    camera->transform().SetParent(&GameController::LocalPlayer->transform(), false);
    loop.Step();
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[LoadingOverlay] - The map is ready after 7 frames"));
}

TEST_F(LoadingOverlayTest, AWindowThatHasNotRunOrIsOpenKeepsItUp) {
    Spawn();
    GUISystem::Window* window = AddWindow();
    loop.Step();
    ASSERT_FALSE(overlay->activeSelf()) << "the window ran in that frame and closed itself";

    overlay->SetActive(true);
    window->Open();
    loop.Step();
    EXPECT_TRUE(overlay->activeSelf()) << "an open window";
    window->Close(true);
    loop.Step();
    EXPECT_FALSE(overlay->activeSelf());

    overlay->SetActive(true);
    window->gameObject().SetActive(false);
    GUISystem::Window* late = AddWindow();
    EXPECT_FALSE(LoadingOverlay::WindowsHidden()) << "created, not yet run: its panel still shows";
    loop.Step();
    EXPECT_TRUE(late->started());
    EXPECT_FALSE(overlay->activeSelf());
}

} // namespace
} // namespace Emberwild::FrontendTest
