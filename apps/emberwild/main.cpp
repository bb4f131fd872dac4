// The game. Until the window exists it runs headless: the demo scene, for
// --seconds S or until interrupted.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "apps/emberwild/DemoScene.h"
#include "engine/core/Application.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace Engine;

namespace {

struct Options {
    double seconds = -1.0; // until SIGINT
    std::string dataDir;
};

void Usage() { std::puts("usage: emberwild [--headless] [--seconds S] [--data DIR]"); }

bool Parse(int argc, char** argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--headless") continue; // the only mode so far
        if ((arg == "--seconds" || arg == "--data") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--data") {
                out.dataDir = value;
                continue;
            }
            char* end = nullptr;
            out.seconds = std::strtod(value.c_str(), &end);
            if (end != value.c_str() + value.size() || !(out.seconds > 0.0)) {
                std::fprintf(stderr, "emberwild: --seconds needs a positive number, got '%s'\n", value.c_str());
                return false;
            }
            continue;
        }
        std::fprintf(stderr, "emberwild: unknown or incomplete option '%s'\n", argv[i]);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        Usage();
        return 2;
    }
    if (!options.dataDir.empty()) Application::SetDataPath(options.dataDir);
    Application::InstallTerminationHandlers();

    World world;
    const int runs = PlayerPrefs::GetInt("demo_runs") + 1;
    PlayerPrefs::SetInt("demo_runs", runs);
    Log::Info("Emberwild " + Application::version() + " on " + Application::platform() +
              ": running headless, the window arrives later (run " + std::to_string(runs) + ", data in " +
              Application::dataPath().string() + ")");
    Emberwild::RegisterDemoScene(0);
    world.LoadSceneNow(0);

    HeadlessLoop loop(world);
    loop.RunRealTime(options.seconds);
    Application::RunQuitting();
    Log::Info("Emberwild stopped after " + std::to_string(Time::frameCount()) + " frames");
    PlayerPrefs::Close();
    return 0;
}
