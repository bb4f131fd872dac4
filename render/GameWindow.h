#pragma once
// The game in a window: opens it, plugs the renderer into the world's frame
// (drawn in the presentation stage, after everything else), feeds device
// input between frames, and runs until the window closes, the application
// quits, or a set amount of game time has passed. With a screenshot path the
// last frame is saved as a PNG before it would be shown.
//
// F3 switches the frame-rate label and, above it, the last frame's draw
// calls, triangles and instances.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/DeviceInput.h"
#include "render/FrameStats.h"
#include "render/Renderer.h"
#include "render/UiRenderer.h"
#include "render/Window.h"

namespace Engine {
class World;
}

namespace Render {

struct GameWindowSettings {
    WindowSettings window;
    double seconds = -1.0; // game seconds to run; negative: until closed
    // Counts instead of game time when set (a script's time, which its waits halt).
    std::function<double()> elapsed;
    std::string screenshotPath; // empty: none
    // Frames of exactly frameSeconds of game time, as fast as they draw (screenshots,
    // benchmarks); otherwise each frame is as long as it really took.
    bool fixedFrames = false;
    double frameSeconds = 1.0 / 60.0;
    bool showFrameRate = false;
};

class GameWindow {
public:
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Adds the input module to `world` if it has none. False with `error` set
    // when no window or GL context can be had.
    bool Open(Engine::World& world, const GameWindowSettings& settings, std::string& error);
    // 0 when it ran (and the screenshot, if asked, was written), 1 otherwise.
    int Run();
    // Between frames: applies device events and sizes the screen and the
    // canvases to the window. False once the window was asked to close.
    bool PollInput();
    // Draws the world as it is now, without running a frame (tests).
    void Draw();
    // Saves the picture of the frame being run, once drawn, as a PNG at `path`.
    void ScreenshotThisFrame(const std::string& path) { framesToSave_.push_back(path); }

    Window& window() { return window_; }
    Renderer& renderer() { return renderer_; }
    UiRenderer& ui() { return ui_; }
    FrameStats& frameStats() { return stats_; }
    DeviceInput* deviceInput() { return input_.get(); }
    bool frameRateVisible() const { return showFrameRate_; }
    void SetFrameRateVisible(bool on) { showFrameRate_ = on; }

private:
    class PresentSystem;
    void DrawFrameRate(int width, int height);
    void SaveRequestedFrames();

    Window window_;
    Renderer renderer_;
    UiRenderer ui_;
    FrameStats stats_;
    std::unique_ptr<DeviceInput> input_;
    Engine::World* world_ = nullptr;
    GameWindowSettings settings_;
    bool showFrameRate_ = false;
    std::vector<std::string> framesToSave_;
};

} // namespace Render
