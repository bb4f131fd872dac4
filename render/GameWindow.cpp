/*
 * Joins window, renderer, interface and input to a world and drives its frame loop. Open must
 * succeed before PollInput or Run, because both use the input object it creates, and Run also the
 * world it stores. Each pass of Run polls devices and sizes the screen, then runs a world frame,
 * at whose end PresentSystem calls back into Draw and writes requested pictures; Run swaps the
 * buffers afterwards. The window's drawable size is shared by layout, drawing and screenshots.
 */
#include "render/GameWindow.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/ImGuiPanels.h"
#include "engine/view/QualitySettings.h"
#include "engine/view/Screen.h"
#include "render/SceneIndex.h"
#include "render/Screenshot.h"

namespace Render {

// Draws at the world's presentation stage, so the picture shows the frame's
// final state, after destruction and scene loads.
class GameWindow::PresentSystem final : public Engine::EngineSystem {
public:
    explicit PresentSystem(GameWindow& owner) : owner_(owner) {}
    void EndFrame() override {
        if (!active) return;
        owner_.Draw();
        owner_.SaveRequestedFrames();
    }
    // Cleared when the GameWindow is destroyed: the world still holds this system, whose owner_
    // would then dangle.
    bool active = true;

private:
    GameWindow& owner_;
};

GameWindow::GameWindow() = default;

GameWindow::~GameWindow() {
    // Reaches into the world, so a world that was opened here must outlive this object.
    if (world_)
        if (auto* present = world_->GetSystem<PresentSystem>()) present->active = false;
}

bool GameWindow::Open(Engine::World& world, const GameWindowSettings& settings, std::string& error) {
    settings_ = settings;
    showFrameRate_ = settings.showFrameRate;
    // The window comes first because the renderer's shaders need its GL context.
    if (!window_.Open(settings.window, error)) return false;
    if (!renderer_.Init() || !ui_.Init(renderer_.cache())) {
        error = "the renderer's shaders do not build on " + window_.glRenderer();
        return false;
    }
    world_ = &world;
    auto* inputSystem = world.GetSystem<Engine::InputSystem>();
    if (!inputSystem) inputSystem = &world.AddSystem<Engine::InputSystem>();
    input_ = std::make_unique<DeviceInput>(inputSystem->input(), window_);
    // Device events that arrive before the first frame are held for it, as
    // between any two frames; applied at once, the frame's start would wipe
    // their presses and typed text.
    inputSystem->input().EndFrame();
    if (!world.GetSystem<SceneIndex>()) world.AddSystem<SceneIndex>();
    world.AddSystem<PresentSystem>(*this);
    Engine::Screen::SetSize(window_.drawableWidth(), window_.drawableHeight());
    SDL_StartTextInput();
    Engine::Log::Info("Window " + std::to_string(window_.drawableWidth()) + "x" +
                      std::to_string(window_.drawableHeight()) + " on " + window_.glRenderer());
    return true;
}

void GameWindow::Draw() {
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    if (w <= 0 || h <= 0) return; // minimised
    renderer_.Render(w, h);
    const RenderStats& drawn = renderer_.stats();
    stats_.RecordDrawing({drawn.drawCalls, drawn.triangles, drawn.instances, drawn.submitSeconds});
    // The world's tool panels, when the game registered them as a module.
    if (!ui_.hasPanels() && world_) ui_.SetPanels(world_->GetSystem<Engine::ImGuiPanels>());
    ui_.Render(w, h);
    if (input_) {
        const Engine::Input* input = Engine::InputSystem::Current();
        if (input && input->GetKeyDown(Engine::KeyCode::F3)) showFrameRate_ = !showFrameRate_;
    }
    // Drawn last so that the label lies over the game's interface.
    if (showFrameRate_) DrawFrameRate(w, h);
}

void GameWindow::SaveRequestedFrames() {
    for (const std::string& path : framesToSave_)
        if (Screenshot::SavePng(path, window_.drawableWidth(), window_.drawableHeight()))
            Engine::Log::Info("Screenshot saved to " + path);
    // Failed saves are dropped too, so a bad path is not retried each frame.
    framesToSave_.clear();
}

void GameWindow::DrawFrameRate(int width, int height) {
    // Bottom-right: the corner a game's own hints and bars use least.
    (void)height;
    const Engine::Color colour(1.0f, 1.0f, 0.6f, 1.0f);
    // 500 pixels of box plus a 10 pixel margin: at width 1280 the box runs from 770 to 1270.
    const float left = static_cast<float>(width) - 510.0f;
    ui_.DrawText(stats_.Label(), {left, 6.0f, 500.0f, 22.0f}, 16.0f, colour, Engine::TextAnchor::LowerRight);
    ui_.DrawText(stats_.DrawLabel(), {left, 28.0f, 500.0f, 22.0f}, 16.0f, colour, Engine::TextAnchor::LowerRight);
}

bool GameWindow::PollInput() {
    const bool open = input_->Poll();
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    Engine::Screen::SetSize(w, h);
    UiRenderer::SizeCanvases(w, h); // before the frame's input: hit-tests use this layout
    return open;
}

int GameWindow::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const double start = Engine::Time::unscaledTime();
    while (!Engine::Application::isQuitRequested()) {
        const auto frameStart = Clock::now();
        // The frame still runs after a close request; the loop condition is looked at again on the
        // next pass.
        if (!PollInput()) Engine::Application::Quit();
        const int w = window_.drawableWidth(), h = window_.drawableHeight();
        const double real = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        // Real time is capped so that a long stall does not reach the game as one huge step; with
        // a cap of 0.1, a two-second hang advances it by 0.1.
        const double dt = settings_.fixedFrames ? settings_.frameSeconds
                                                : std::min(real, static_cast<double>(world_->time().maximumDeltaTime));
        // A zero step, possible when two clock readings match, falls back to the set frame length.
        world_->RunFrame(dt > 0.0 ? dt : settings_.frameSeconds);
        const double ran = settings_.elapsed ? settings_.elapsed() : Engine::Time::unscaledTime() - start;
        // The margin absorbs rounding: sixty steps of 1/60 may add up to slightly less than 1.0,
        // which would otherwise cost an extra frame.
        const bool done = settings_.seconds >= 0.0 && ran >= settings_.seconds - 1e-6;
        if (done && !settings_.screenshotPath.empty()) {
            // Saved before the swap, after which the back buffer's contents are undefined.
            const bool saved = Screenshot::SavePng(settings_.screenshotPath, w, h);
            if (saved) Engine::Log::Info("Screenshot saved to " + settings_.screenshotPath);
            window_.SwapBuffers();
            return saved ? 0 : 1;
        }
        window_.SwapBuffers();
        // Covers the swap but not the sleep below, so a 5 ms frame under a 60 FPS cap is recorded
        // as 5 ms.
        stats_.Record(std::chrono::duration<double>(Clock::now() - frameStart).count());
        if (done) break;
        // Fixed-frame runs (pictures, scripts) go as fast as they draw.
        if (const int fps = Engine::QualitySettings::targetFrameRate(); fps > 0 && !settings_.fixedFrames)
            std::this_thread::sleep_until(
                frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps)));
    }
    if (Engine::Application::isQuitRequested()) Engine::Application::RunQuitting();
    return 0;
}

} // namespace Render
