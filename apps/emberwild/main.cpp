// The game. Opens a window on the main menu; --headless runs the same game
// without one (for automation and tests), --screenshot photographs a run,
// --script plays timed input into it and --state-out writes the end state.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "apps/emberwild/GameSetup.h"
#include "apps/emberwild/ScriptPlayer.h"
#include "apps/emberwild/StateReport.h"
#include "engine/core/Application.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/util/Random.h"
#include "render/GameWindow.h"

using namespace Engine;

namespace {

struct Options {
    bool headless = false;
    bool help = false;
    double seconds = -1.0; // until closed or interrupted
    std::string dataDir;
    std::string screenshot;
    std::string script;
    std::string stateOut;
    Render::GameWindowSettings window;
};

void Usage() {
    std::puts("usage: emberwild [--headless] [--window WxH] [--fullscreen] [--fps]\n"
              "                 [--screenshot FILE.png --seconds S] [--seconds S] [--data DIR]\n"
              "                 [--script FILE] [--state-out FILE]");
}

bool ParseSize(const std::string& value, int& w, int& h) {
    char x = 0;
    char rest = 0;
    return std::sscanf(value.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X') && w >= 64 &&
           h >= 64 && w <= 16384 && h <= 16384;
}

bool ParseValue(std::string_view arg, const std::string& value, Options& out) {
    if (arg == "--data") {
        out.dataDir = value;
        return true;
    }
    if (arg == "--screenshot") {
        out.screenshot = value;
        return true;
    }
    if (arg == "--script") {
        out.script = value;
        return true;
    }
    if (arg == "--state-out") {
        out.stateOut = value;
        return true;
    }
    if (arg == "--window") {
        if (ParseSize(value, out.window.window.width, out.window.window.height)) return true;
        std::fprintf(stderr, "emberwild: --window needs WIDTHxHEIGHT (64..16384 each), got '%s'\n", value.c_str());
        return false;
    }
    char* end = nullptr;
    out.seconds = std::strtod(value.c_str(), &end);
    if (end == value.c_str() + value.size() && out.seconds > 0.0) return true;
    std::fprintf(stderr, "emberwild: --seconds needs a positive number, got '%s'\n", value.c_str());
    return false;
}

bool Parse(int argc, char** argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h")
            out.help = true;
        else if (arg == "--headless")
            out.headless = true;
        else if (arg == "--fullscreen")
            out.window.window.fullscreen = true;
        else if (arg == "--fps")
            out.window.showFrameRate = true;
        else if ((arg == "--seconds" || arg == "--data" || arg == "--screenshot" || arg == "--window" ||
                  arg == "--script" || arg == "--state-out") &&
                 i + 1 < argc) {
            if (!ParseValue(arg, argv[++i], out)) return false;
        } else {
            std::fprintf(stderr, "emberwild: unknown or incomplete option '%s'\n", argv[i]);
            return false;
        }
    }
    if (!out.screenshot.empty() && out.headless) {
        std::fputs("emberwild: --screenshot needs the window; leave out --headless\n", stderr);
        return false;
    }
    if (!out.screenshot.empty() && out.seconds < 0.0) {
        std::fputs("emberwild: --screenshot needs --seconds S (game time to run before the picture)\n", stderr);
        return false;
    }
    return true;
}

bool HasDisplay() {
    // An explicit video driver (offscreen, wayland, x11) is the user's choice.
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

bool Reproducible(const Options& options) {
    return options.headless && (!options.script.empty() || !options.stateOut.empty());
}

// Scripted and photographed runs draw the same random numbers every time (spawn point and all).
bool Seeded(const Options& options) {
    return Reproducible(options) || !options.script.empty() || !options.screenshot.empty();
}

// A scripted or reported run is seeded and steps fixed frames as fast as they compute, so
// the same script gives the same state; a bare run keeps real time.
int RunHeadless(World& world, const Options& options) {
    HeadlessLoop loop(world);
    if (Reproducible(options) && options.seconds > 0.0)
        loop.StepSeconds(options.seconds);
    else
        loop.RunRealTime(options.seconds);
    return 0;
}

int RunWindow(World& world, Options& options) {
    options.window.seconds = options.seconds;
    options.window.screenshotPath = options.screenshot;
    // A photographed or scripted run is the same picture every time: fixed frames of game time.
    options.window.fixedFrames = !options.screenshot.empty() || !options.script.empty();
    options.window.window.vsync = options.screenshot.empty();
    Render::GameWindow window;
    std::string error;
    if (!window.Open(world, options.window, error)) {
        std::fprintf(stderr, "emberwild: %s\nThe window needs a display; run with --headless to play without one.\n",
                     error.c_str());
        return 1;
    }
    auto* script = world.GetSystem<Emberwild::Driver::ScriptPlayer>();
    if (script) script->screenshot = [&window](const std::string& path) { window.ScreenshotThisFrame(path); };
    const int result = window.Run();
    if (script) script->screenshot = nullptr; // the window goes with this function
    const Render::FrameStats& stats = window.frameStats();
    if (stats.count() > 0)
        Log::Info("Frame time over the last " + std::to_string(stats.count()) + " frames: mean " +
                  std::to_string(stats.meanSeconds() * 1000.0) + " ms, p95 " +
                  std::to_string(stats.PercentileSeconds(95) * 1000.0) + " ms");
    return result;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        Usage();
        return 2;
    }
    if (options.help) {
        Usage();
        return 0;
    }
    if (!options.headless && !HasDisplay()) {
        std::fputs("emberwild: no display found (DISPLAY is not set). The window needs a display;\n"
                   "run with --headless to play without one.\n",
                   stderr);
        return 1;
    }
    if (!options.dataDir.empty()) Application::SetDataPath(options.dataDir);
    Application::InstallTerminationHandlers();

    LogCapture runLog; // every line of the run, for the state file
    if (Seeded(options)) Random::InitState(1);
    World world;
    Emberwild::Driver::SetUpGame(world, options.headless);
    if (!options.script.empty()) {
        auto events = Emberwild::Driver::LoadScript(options.script);
        if (!events) return 2;
        auto& player = world.AddSystem<Emberwild::Driver::ScriptPlayer>(std::move(*events));
        if (!options.stateOut.empty())
            player.snapshot = [&options, &runLog](const std::string& label) {
                Emberwild::Driver::WriteStateFile(options.stateOut + "." + label + ".json", runLog.entries());
            };
    }
    Log::Info("Emberwild " + Application::version() + " on " + Application::platform() +
              (options.headless ? ", headless" : "") + " (data in " + Application::dataPath().string() + ")");
    world.LoadSceneNow(0);

    int result = options.headless ? RunHeadless(world, options) : RunWindow(world, options);
    Application::RunQuitting();
    Log::Info("Emberwild stopped after " + std::to_string(Time::frameCount()) + " frames");
    if (!options.stateOut.empty() && !Emberwild::Driver::WriteStateFile(options.stateOut, runLog.entries())) result = 1;
    PlayerPrefs::Close();
    return result;
}
