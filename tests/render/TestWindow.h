#pragma once
// A window of the game for a window test: on the virtual display, without
// vsync, opened outside the leak report (see LeakTracking.h). Empty on
// success; otherwise why it could not open.
#include <string>

#include "engine/core/World.h"
#include "render/GameWindow.h"
#include "tests/render/LeakTracking.h"
#include "tests/render/VirtualDisplay.h"

namespace Emberwild::Testing {

inline std::string OpenTestWindow(Render::GameWindow& window, Engine::World& world, int width, int height) {
    if (std::string why = VirtualDisplay::Ensure(); !why.empty()) return why;
    Render::GameWindowSettings settings;
    settings.window.width = width;
    settings.window.height = height;
    settings.window.vsync = false;
    std::string error;
    const bool opened = WithoutLeakTracking([&] { return window.Open(world, settings, error); });
    return opened ? std::string() : (error.empty() ? "the window did not open" : error);
}

} // namespace Emberwild::Testing
