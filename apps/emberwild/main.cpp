// The game. Opens a window on the main menu; --headless runs the same game
// without one (for automation and tests), --screenshot photographs a run,
// --script plays timed input into it and --state-out writes the end state.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "apps/common/BuildInfo.h"
#include "apps/common/CommandLine.h"
#include "apps/emberwild/GameSetup.h"
#include "apps/emberwild/OnlineSetup.h"
#include "apps/emberwild/ScenarioRunner.h"
#include "apps/emberwild/ScriptPlayer.h"
#include "apps/emberwild/StateReport.h"
#include "base/log/LogSinks.h"
#include "content/items/ShippedItemDatabase.h"
#include "content/root/ContentRoot.h"
#include "base/settings/SettingValues.h"
#include "engine/core/Application.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/util/Random.h"
#include "net/client/ClientSettings.h"
#include "render/GameWindow.h"

using namespace Engine;

namespace {

// Parse fills this once and the rest of the program reads it. An empty string means the option was
// not given, and a negative seconds means no time limit. The seed is optional rather than a plain
// number so that an explicit --seed 0 differs from no seed.
struct Options {
    bool headless = false;
    double seconds = -1.0; // until closed or interrupted
    std::string dataDir;
    std::string screenshot;
    std::string script;
    std::string stateOut;
    std::string scenario;
    std::optional<unsigned> seed;
    bool realtime = false; // fixed frames paced to the wall clock (implied by --server)
    Render::GameWindowSettings window;
    Emberwild::OnlineConfig online;
};

// Entries with an empty second field are flags, which Parse asks for with Has; the others carry a
// value and are read with Value. The names are matched as text, so renaming one here means
// renaming its lookup too. The backend, title-id and online-config entries are not looked up in
// Parse itself, which hands the whole line to ReadOnlineOptions.
Emberwild::Apps::CommandLine MakeCommandLine() {
    return Emberwild::Apps::CommandLine(
        "emberwild", "[--headless] [--window WxH] [--fullscreen] [--fps] [--seconds S] [--data DIR] ...",
        {{"headless", "", "run without a window (automation and tests)"},
         {"window", "WxH", "window size in pixels (default 1280x720)"},
         {"fullscreen", "", "fill the screen"},
         {"fps", "", "show the frame-rate label and the last frame's draw counts"},
         {"seconds", "S", "run S seconds of game time, then quit"},
         {"screenshot", "FILE.png", "save the last frame (needs the window and --seconds)"},
         {"data", "DIR", "keep the preference store and every other device file in DIR"},
         {"script", "FILE", "play the timed input lines of FILE"},
         {"state-out", "FILE", "write the end state as JSON to FILE"},
         {"scenario", "NAME", "play alone in a named scene instead of the menu (crowded)"},
         {"seed", "N", "seed the random source (default 1 in script mode)"},
         {"realtime", "", "pace a scripted run's fixed frames to the wall clock"},
         {"server", "HOST:PORT", "the room server for the online road (implies --realtime)"},
         {"app-id", "ID", "the room application id"},
         {"backend", "URL|none", "the game backend (none: play without it)"},
         {"title-id", "ID", "the backend's title id"},
         {"online-config", "FILE", "the online settings (default: the shipped config/online.conf)"}});
}

// The fourth conversion is there to catch trailing text. "1280x720" fills three fields and passes,
// while "1280x720p" fills four and is refused. The width and height may already be overwritten
// when this returns false, so the caller must not go on with them.
bool ParseSize(const std::string& value, int& w, int& h) {
    char x = 0;
    char rest = 0;
    return std::sscanf(value.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X') && w >= 64 &&
           h >= 64 && w <= 16384 && h <= 16384;
}

// Nothing to go on with; otherwise the exit code.
std::optional<int> Parse(int argc, char** argv, Options& out) {
    Emberwild::Apps::CommandLine line = MakeCommandLine();
    // A value here ends the program with that code, so nothing after this line runs on a command
    // line that failed to parse.
    if (const auto exit = line.Parse(argc, argv)) return exit;
    if (!line.Rest().empty()) return line.UsageError("unexpected argument '" + line.Rest().front() + "'");
    out.headless = line.Has("headless");
    out.window.window.fullscreen = line.Has("fullscreen");
    out.window.showFrameRate = line.Has("fps");
    // Pairs each option name with the field it fills. An option that was not given leaves its
    // field empty, which later tests rely on.
    for (const auto& [name, field] :
         {std::pair{"data", &out.dataDir}, std::pair{"screenshot", &out.screenshot}, std::pair{"script", &out.script},
          std::pair{"state-out", &out.stateOut}, std::pair{"scenario", &out.scenario}})
        if (const std::string* value = line.Value(name)) *field = *value;
    if (const std::string* size = line.Value("window");
        size && !ParseSize(*size, out.window.window.width, out.window.window.height))
        return line.UsageError("--window needs WIDTHxHEIGHT (64..16384 each), got '" + *size + "'");
    if (const std::string* seconds = line.Value("seconds")) {
        // The lower bound of 1e-9 refuses 0 and negative input, so the default of -1 can only mean
        // that --seconds was not given.
        const auto value = Base::SettingValues::Number(*seconds, 1e-9, 1e9);
        if (!value) return line.UsageError("--seconds needs a positive number, got '" + *seconds + "'");
        out.seconds = *value;
    }
    // Runs before --server and --app-id are applied, so those two have the last word on the
    // network settings they write.
    if (const auto exit = Emberwild::Driver::ReadOnlineOptions(line, out.online)) return exit;
    out.realtime = line.Has("realtime");
    if (const std::string* server = line.Value("server")) {
        if (!Net::ClientSettings::ParseEndpoint(*server, out.online.network.server))
            return line.UsageError("--server needs HOST:PORT, got '" + *server + "'");
        out.realtime = true; // a real server answers in real time
    }
    if (const std::string* appId = line.Value("app-id")) out.online.network.applicationId = *appId;
    if (const std::string* seed = line.Value("seed")) {
        // The range is that of a 32-bit unsigned number. Out-of-range or malformed text leaves the
        // optional empty, which the next line turns into a usage error.
        out.seed = Base::SettingValues::Number<unsigned>(*seed, 0u, 0xFFFFFFFFu);
        if (!out.seed) return line.UsageError("--seed needs a whole number, got '" + *seed + "'");
    }
    // An unknown scene name is refused here, before any content is looked for or a world is built.
    if (!out.scenario.empty() && !Emberwild::Driver::ScenarioRunner::Known(out.scenario))
        return line.UsageError("--scenario knows 'crowded', got '" + out.scenario + "'");
    if (!out.screenshot.empty() && out.headless)
        return line.UsageError("--screenshot needs the window; leave out --headless");
    // The picture is of the last frame, so a run without an end would never reach it.
    if (!out.screenshot.empty() && out.seconds < 0.0)
        return line.UsageError("--screenshot needs --seconds S (game time to run before the picture)");
    return std::nullopt;
}

bool HasDisplay() {
    // An explicit video driver (offscreen, wayland, x11) is the user's choice.
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

// True only for headless runs, and only when there is a script to play or a state to report.
// RunHeadless uses it to choose fixed frames over real time, and Seeded builds on it.
bool Reproducible(const Options& options) {
    return options.headless && (!options.script.empty() || !options.stateOut.empty());
}

// Scripted and photographed runs draw the same random numbers every time (spawn point and all).
bool Seeded(const Options& options) {
    // The first term adds the case the others miss: a headless run with --state-out but no script,
    // picture or scenario.
    return Reproducible(options) || !options.script.empty() || !options.screenshot.empty() || !options.scenario.empty();
}

// A scripted or reported run is seeded and steps fixed frames as fast as they compute, so
// the same script gives the same state; a bare run keeps real time.
int RunHeadless(World& world, const Options& options) {
    HeadlessLoop loop(world);
    // Fixed stepping needs an end to stop at. A scripted run without --seconds therefore also
    // takes the real-time loop, with -1 passed on as its limit.
    if (!Reproducible(options) || options.seconds <= 0.0) {
        loop.RunRealTime(options.seconds);
        return 0;
    }
    // --seconds counts script time, which a wait line halts.
    const auto* script = world.GetSystem<Emberwild::Driver::ScriptPlayer>();
    // Falls back to the game clock when no ScriptPlayer was added, as in a run with only
    // --state-out.
    auto scriptTime = [&] { return script ? script->scriptTime() : Time::time(); };
    constexpr double kFrame = 1.0 / 60.0;
    const auto start = std::chrono::steady_clock::now();
    // The small tolerance absorbs rounding in the summed frame times. With --seconds 1, sixty
    // steps of 1/60 may add up to a hair under 1, and without the tolerance a 61st frame would
    // run. Frames count from 1 so that the number times kFrame is the time at the end of that
    // frame.
    for (long long frame = 1; scriptTime() < options.seconds - 1e-6 && !Application::isQuitRequested(); ++frame) {
        loop.Step(1, kFrame);
        // Each frame waits for a moment counted from the start, not from the frame before, so
        // small delays do not add up: frame 60 is due one second after the start. A frame that is
        // already late does not sleep.
        if (options.realtime)
            std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(frame * kFrame)));
    }
    return 0;
}

// Takes the options by non-const reference because it completes the window settings inside them
// before opening the window.
int RunWindow(World& world, Options& options) {
    options.window.seconds = options.seconds;
    // With a script, the window measures its elapsed time by the script's clock, so --seconds
    // means the same here as in RunHeadless.
    if (const auto* script = world.GetSystem<Emberwild::Driver::ScriptPlayer>())
        options.window.elapsed = [script] { return script->scriptTime(); };
    options.window.screenshotPath = options.screenshot;
    // A photographed or scripted run is the same picture every time: fixed frames of game time.
    options.window.fixedFrames = !options.screenshot.empty() || !options.script.empty();
    // A photographed run does not wait for the display's refresh.
    options.window.window.vsync = options.screenshot.empty();
    Render::GameWindow window;
    std::string error;
    // All settings must be in place by now, since they are handed over in this call. A failure
    // gives exit code 1, and main still goes through its closing steps.
    if (!window.Open(world, options.window, error)) {
        std::fprintf(stderr, "emberwild: %s\nThe window needs a display; run with --headless to play without one.\n",
                     error.c_str());
        return 1;
    }
    auto* script = world.GetSystem<Emberwild::Driver::ScriptPlayer>();
    // The callback holds the local window by reference, so it may only be called while this
    // function is running.
    if (script) script->screenshot = [&window](const std::string& path) { window.ScreenshotThisFrame(path); };
    const int result = window.Run();
    if (script) script->screenshot = nullptr; // the window goes with this function
    const Render::FrameStats& stats = window.frameStats();
    // A run that ended before any frame was measured has no mean or percentile to log.
    if (stats.count() > 0)
        Log::Info("Frame time over the last " + std::to_string(stats.count()) + " frames: mean " +
                  std::to_string(stats.meanSeconds() * 1000.0) + " ms, p95 " +
                  std::to_string(stats.PercentileSeconds(95) * 1000.0) + " ms; " + stats.DrawLabel() +
                  " in the last frame, submission mean " + std::to_string(stats.meanSubmitSeconds() * 1000.0) + " ms");
    return result;
}

} // namespace

// The order of the steps matters. Checks that can refuse the run come first, then the data path,
// log and seed, then the world with its systems, and only then the scene. Once the run has
// returned, the closing steps are taken whatever its result was.
int main(int argc, char** argv) {
    Options options;
    if (const auto exit = Parse(argc, argv, options)) return *exit;
    if (!options.headless && !HasDisplay()) {
        std::fputs("emberwild: no display found (DISPLAY is not set). The window needs a display;\n"
                   "run with --headless to play without one.\n",
                   stderr);
        return 1;
    }
    // Without its items the map cannot hold the saved inventory, and a save
    // written then would lose it: refuse before anything loads.
    const auto content = Emberwild::Content::FindContentRoot();
    // The error_code form of exists reports a failed lookup as false instead of throwing, so an
    // unreadable path ends in the same message as a missing one.
    std::error_code noContent;
    if (!content || !std::filesystem::exists(Emberwild::Content::ShippedItemDatabasePath(*content), noContent)) {
        std::fputs("emberwild: the game's content was not found. Set EMBERWILD_CONTENT_DIR, or keep\n"
                   "share/emberwild beside the program's folder or up to four folders above it.\n",
                   stderr);
        return 1;
    }
    // Set before the game is set up, so that files opened from there on are placed under the
    // chosen folder.
    if (!options.dataDir.empty()) Application::SetDataPath(options.dataDir);
    Application::InstallTerminationHandlers();

    // The player's terminal shows every channel; the run's capture keeps
    // every line (the multiplayer client's too) for the state file.
    Base::Log::SetSink(Base::LogSinks::Terminal());
    LogCapture runLog;
    // An explicit seed wins, then the fixed seed 1 for runs that should repeat. Other runs are not
    // seeded here. This comes before the world is built so that random draws during setup and
    // scene loading are covered too.
    if (options.seed)
        Random::InitState(*options.seed);
    else if (Seeded(options))
        Random::InitState(1);
    World world;
    Emberwild::Driver::SetUpGame(world, options.headless, options.online.network);
    Emberwild::Driver::SetUpOnline(world, options.online);
    if (!options.script.empty()) {
        auto events = Emberwild::Driver::LoadScript(options.script);
        // A script that could not be loaded ends the program with 2 before any scene is loaded.
        if (!events) return 2;
        // The player is added only when a script was given, which is why RunHeadless and RunWindow
        // test the pointer they get for null.
        auto& script = world.AddSystem<Emberwild::Driver::ScriptPlayer>(std::move(*events));
        if (!options.stateOut.empty())
            script.snapshot = [&runLog, path = options.stateOut](const std::string& label) {
                Emberwild::Driver::WriteStateFile(path + "." + label + ".json", runLog.entries());
            };
    }
    if (!options.scenario.empty()) world.AddSystem<Emberwild::Driver::ScenarioRunner>(options.scenario);
    Log::Info("Emberwild " + Application::version() + " (commit " + Emberwild::Apps::BuildInfo::Commit() + ") on " +
              Application::platform() + (options.headless ? ", headless" : "") + " (data in " +
              Application::dataPath().string() + ")");
    // Comes after the systems are added, so they are already in the world when the first scene
    // loads.
    world.LoadSceneNow(0);

    int result = options.headless ? RunHeadless(world, options) : RunWindow(world, options);
    Application::RunQuitting();
    Log::Info("Emberwild stopped after " + std::to_string(Time::frameCount()) + " frames");
    // Written after the quit step and the line above, so the report reflects both. A failed write
    // turns a good run into exit code 1, because a caller that asked for the state cannot use the
    // run without it.
    if (!options.stateOut.empty() && !Emberwild::Driver::WriteStateFile(options.stateOut, runLog.entries())) result = 1;
    PlayerPrefs::Close();
    return result;
}
