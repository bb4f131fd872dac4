/*
 * Runs the server binary as a child process for a test and owns it for the life of the object. The
 * constructor makes a temporary folder, writes the config, spawns the child with stdout on a pipe
 * and waits for the line that carries the port. Its early returns leave port_ at 0, so a failed
 * start shows as Running() being false. A pid_ above 0 marks a child still to be ended and reaped;
 * Kill() and the destructor both go by it.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

extern char** environ;

namespace NetTest {

ServerProcess::ServerProcess(const std::string& extraConfig) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char dir[] = "/tmp/ew-net-test-XXXXXX";
    if (!mkdtemp(dir)) return;
    folder_ = dir;
    configPath_ = folder_ + "/rooms.conf";
    errorPath_ = folder_ + "/stderr.txt";
    // The unnamed stream closes at the end of the statement, which puts the config on disk before
    // the child starts.
    std::ofstream(configPath_) << "auth_secret = " << kSecret << "\napplication_id = " << kAppId
                               << "\nroom_list_interval = 0.02\n"
                               << extraConfig << "\n";
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const char* other = std::getenv("EMBERWILD_SERVER_BINARY");
    // A variable set to an empty string counts as unset.
    std::string binary = other && *other ? other : EMBERWILD_SERVER_BINARY;
    std::string config = configPath_;
    char* argv[] = {binary.data(),          const_cast<char*>("--rooms-port"),
                    const_cast<char*>("0"), const_cast<char*>("--config"),
                    config.data(),          nullptr};
    const int rc = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, read() could not report end of file if the child
    // exited early.
    close(out[1]);
    if (rc != 0) {
        pid_ = -1;
        close(out[0]);
        return;
    }
    // "rooms: listening on 127.0.0.1:PORT"
    std::string line;
    pollfd fd{out[0], POLLIN, 0};
    // One read may bring only part of the line, so pieces are gathered up to the newline. The 10
    // seconds limit each wait, not the whole loop.
    while (line.find('\n') == std::string::npos && poll(&fd, 1, 10000) > 0) {
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    const auto colon = line.rfind(':');
    // rfind from position 0 tests for a prefix. A line ending in ":4321" and a newline gives 4321,
    // as atoi stops at the newline.
    if (line.rfind("rooms: listening on", 0) == 0 && colon != std::string::npos)
        port_ = static_cast<std::uint16_t>(std::atoi(line.c_str() + colon + 1));
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

void ServerProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Keeps the destructor from signalling a pid that is already reaped and may belong to another
    // process.
    pid_ = -1;
}

} // namespace NetTest

namespace NetTest {

std::string ServerProcess::ErrorOutput() const {
    std::ifstream in(errorPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace NetTest
