#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Backend::Testing {

// A fresh folder under the system temp folder, removed again at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program to its end (killed after 20 s, exit code -2) with stdout and
// stderr captured.
CommandResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& scratch);

// The real emberwild-server with --backend-port 0 on a data folder; its
// output goes to files in the scratch folder so a chatty log never blocks it.
class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& dataFolder, const std::filesystem::path& scratch,
                  std::vector<std::string> extraArgs = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // With --rooms-port 0: the port the room service reported (it starts
    // after the backend), or 0 when it did not within 5 s.
    int RoomsPort() const;
    // SIGTERM and wait; returns the exit code.
    int Stop();
    std::string ErrorOutput() const;
    std::string StandardOutput() const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::filesystem::path out_;
    std::filesystem::path err_;
};

} // namespace Backend::Testing
