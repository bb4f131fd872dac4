#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (through epoxy).
// Open() reports failure instead of exiting, so the app can say that it
// needs a display and that --headless runs without one.
#include <string>

struct SDL_Window;

namespace Render {

struct WindowSettings {
    int width = 1280;        // pixels
    int height = 720;        // pixels
    bool fullscreen = false; // desktop-sized borderless fullscreen
    bool vsync = true;       // off for benchmarks and screenshots
    bool hidden = false;     // tests render without showing anything
    std::string title = "Emberwild";
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with `error` set when there is no display or no GL 3.3.
    bool Open(const WindowSettings& settings, std::string& error);
    bool isOpen() const { return window_ != nullptr; }
    void SwapBuffers();
    // Size of the drawable surface in pixels (differs from the window size on high-DPI screens).
    int drawableWidth() const;
    int drawableHeight() const;
    void SetRelativeMouse(bool on);
    bool relativeMouse() const { return relativeMouse_; }
    void SetTitle(const std::string& title);
    SDL_Window* handle() const { return window_; }
    std::string glRenderer() const;

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool relativeMouse_ = false;
};

} // namespace Render
