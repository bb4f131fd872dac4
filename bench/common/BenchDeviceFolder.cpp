#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Application.h"

namespace {

// A benchmark that loads the map saves the player and the world as a game does; in the
// player's own folder that would put the benchmark's pieces into their next game, and
// the next run would load them on top of its own scene.
struct BenchDeviceFolder {
    std::filesystem::path path;
    BenchDeviceFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "ew-bench-XXXXXX").string();
        if (!mkdtemp(name.data())) return;
        path = name;
        Engine::Application::SetDataPath(path);
    }
    ~BenchDeviceFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

const BenchDeviceFolder folder;

} // namespace
