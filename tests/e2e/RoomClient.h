#pragma once
// One game process of a room test: its own folder (script, state, device
// data and output), run headless against a real room server.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <string>

namespace Emberwild::Testing {

// Into the server list with a name.
inline std::string Lobby(const std::string& name) {
    return "0.2 ui AcceptTerms\n0.4 ui PlayOnline\n0.5 wait lobby\n0.6 field NicknameField " + name + "\n";
}

class RoomClient {
public:
    // `data` is the device folder, by default a fresh one of its own.
    RoomClient(std::string name, std::string script, double seconds, std::filesystem::path data = {})
        : name_(std::move(name)), seconds_(seconds) {
        dir_ = std::filesystem::path(EMBERWILD_E2E_DIR) / ("room-" + name_);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / "script.txt") << script;
        data_ = data.empty() ? dir_ / "data" : std::move(data);
    }
    // Runs the game against the room server on `port` (0: alone, unpaced), without
    // a backend unless `flags` name one (a later flag wins); the exit status.
    std::future<int> Start(std::uint16_t port, const std::string& appId, const std::string& flags = {}) const {
        const std::string server = port ? " --server 127.0.0.1:" + std::to_string(port) : std::string{};
        const std::string command = std::string(EMBERWILD_BINARY) + " --headless --seconds " +
                                    std::to_string(seconds_) + server + " --app-id " + appId + " --script " +
                                    (dir_ / "script.txt").string() + " --state-out " + (dir_ / "state.json").string() +
                                    " --data " + data_.string() + " --backend none " + flags + " > " +
                                    (dir_ / "out.txt").string() + " 2>&1";
        return std::async(std::launch::async, [command] { return std::system(command.c_str()); });
    }
    nlohmann::json State(const std::string& label = "") const {
        std::ifstream file(dir_ / (label.empty() ? "state.json" : "state.json." + label + ".json"));
        return file.good() ? nlohmann::json::parse(file) : nlohmann::json{};
    }

private:
    std::string name_;
    std::filesystem::path dir_;
    std::filesystem::path data_;
    double seconds_ = 0;
};

inline void ExpectNoWaitGaveUp(const nlohmann::json& state, const std::string& who) {
    for (const nlohmann::json& wait : state["script"]["waits"])
        EXPECT_TRUE(wait["held"].get<bool>()) << who << ": " << wait;
}

} // namespace Emberwild::Testing
