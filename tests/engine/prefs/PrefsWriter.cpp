// Helper process of the preference-store tests.
//   churn FILE  rewrites every key with a new generation and saves, forever
//   term FILE   sets a key without saving, then runs the headless loop until
//               a termination signal; touches FILE.ready once set up
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/engine/prefs/PrefsPattern.h"

using namespace Engine;

namespace {

int Churn(const std::string& file) {
    PreferenceStore store(file);
    for (int gen = store.GetInt("gen") + 1;; ++gen) {
        for (int k = 0; k < PrefsPattern::kKeys; ++k) {
            const std::string n = std::to_string(k);
            store.SetInt("i" + n, gen);
            store.SetFloat("f" + n, static_cast<float>(gen) + 0.5f);
            store.SetString("s" + n, PrefsPattern::Text(gen, k));
        }
        store.SetInt("gen", gen);
        if (!store.Save()) return 2;
    }
}

int UntilTerminated(const std::string& file) {
    Application::InstallTerminationHandlers();
    PlayerPrefs::Open(file);
    PlayerPrefs::SetString("unsaved", "kept");
    World world;
    HeadlessLoop loop(world);
    std::ofstream(file + ".ready") << "ready\n";
    loop.RunRealTime(-1.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Log::SetEcho(false);
    if (argc != 3) return 64;
    const std::string mode = argv[1];
    if (mode == "churn") return Churn(argv[2]);
    if (mode == "term") return UntilTerminated(argv[2]);
    return 64;
}
