/*
 * Builds the pause canvas and connects its buttons, and the pause button on the game screen, to
 * one PauseManager. The manager holds both canvases and, if there is one, the player's input
 * object. hud.canvas must be set, as it is dereferenced here without a check.
 */
#include "content/map/PauseScreen.h"

#include "content/map/ForestHud.h"
#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frontend/PauseManager.h"
#include "game/player/PlayerInputHandler.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

constexpr int kPauseCanvasOrder = 50; // above the game screen and its windows, below the message boxes
constexpr Vector2 kCentre{0.5f, 0.5f};

} // namespace

void BuildPauseScreen(const ForestHud& hud) {
    GameObject* pauseCanvas = MakeCanvas("PauseScreen", kPauseCanvasOrder);
    // The manager gets an object of its own, so deactivating pauseCanvas below does not deactivate
    // it.
    auto* pause = GameObject::Create("PauseManager")->AddComponent<PauseManager>();
    pause->mainCanvas = hud.canvas;
    pause->pauseCanvas = pauseCanvas;
    // Without an input handler playerInput keeps its default.
    if (hud.input) pause->playerInput = &hud.input->gameObject();

    // Made before the title and buttons so that it lies behind them.
    MakePanel("PauseShade", *pauseCanvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}},
              {0.02f, 0.03f, 0.02f, 0.72f});
    MakeLabel("PauseTitle", *pauseCanvas, At(kCentre, {0, 170}, {600, 70}), "<color=#FFB347>PAUSED</color>", 52.0f);
    MakeButton("Resume", *pauseCanvas, At(kCentre, {0, 50}, {320, 64}), "Resume")->onClick.AddListener(pause, [pause] {
        pause->SetPause(false);
    });
    MakeButton("ReturnToMenu", *pauseCanvas, At(kCentre, {0, -30}, {320, 64}), "Main menu")
        ->onClick.AddListener(pause, &PauseManager::Menu);
    MakeButton("ExitGame", *pauseCanvas, At(kCentre, {0, -110}, {320, 64}), "Exit game", {0.35f, 0.12f, 0.10f, 0.92f})
        ->onClick.AddListener(pause, &PauseManager::Exit);
    // The game starts unpaused, so the finished screen is hidden until it is needed.
    pauseCanvas->SetActive(false);

    MakeButton("Pause", *hud.canvas, At({1, 1}, {-52, -104}, {80, 52}), "II", {0.1f, 0.1f, 0.1f, 0.45f})
        ->onClick.AddListener(pause, [pause] { pause->SetPause(true); });
}

} // namespace Emberwild::Content
