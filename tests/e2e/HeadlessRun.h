#pragma once
// Runs the game binary headless with a script (from the main menu) and reads
// the state file it writes at the end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace Emberwild::Testing {

namespace fs = std::filesystem;
using nlohmann::json;

// What every run with `--backend none` says once, by design.
inline constexpr const char* kOfflineWarning =
    "[PlayFab] TitleId is not set in PlayFabSharedSettings - skipping login. The game will run offline only.";

// Clicks "play alone" at 0.5 s; the room comes 2 s later and the map is up by 3 s.
inline constexpr const char* kIntoTheMap = "0.5 ui PlayAlone\n";

class HeadlessRun : public ::testing::Test {
protected:
    // `data` is the device folder, by default the run's own fresh one. The run
    // plays without a backend unless `flags` name one (a later flag wins).
    json Run(const std::string& name, const std::string& script, double seconds, fs::path data = {},
             const std::string& flags = {}) {
        const fs::path dir = RunDir(name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (data.empty()) data = dir / "data";
        std::ofstream(dir / "script.txt") << script;
        const std::string command = std::string(EMBERWILD_BINARY) + " --headless --seconds " + std::to_string(seconds) +
                                    " --script " + (dir / "script.txt").string() + " --state-out " +
                                    (dir / "state.json").string() + " --data " + data.string() + " --backend none " +
                                    flags + " > " + (dir / "out.txt").string() + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream state(dir / "state.json");
        EXPECT_TRUE(state.good()) << "no state file";
        return state.good() ? json::parse(state) : json{};
    }
    // Each test case gets its own folder: cases run as parallel processes and
    // may name their runs alike.
    static fs::path RunDir(const std::string& name) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string owner = test ? std::string(test->test_suite_name()) + "." + test->name() : "no-test";
        return fs::path(EMBERWILD_E2E_DIR) / owner / name;
    }
    static fs::path DataDir(const std::string& name) { return RunDir(name) / "data"; }
    static float Horizontal(const json& a, const json& b) {
        return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
    }
    // {item name: amount} of a collection's non-empty slots.
    static json Slots(const json& state, const std::string& collection) {
        json amounts = json::object();
        for (const json& slot : state["player"]["collections"][collection])
            amounts[slot["item"].get<std::string>()] = slot["amount"];
        return amounts;
    }
    static bool Logged(const json& state, const std::string& text) {
        for (const json& line : state["log"])
            if (line["text"] == text) return true;
        return false;
    }
};

} // namespace Emberwild::Testing
