/*
 * Starts an Xvfb child process when DISPLAY is unset or empty. Ensure spawns it, blocks on a pipe
 * until the server writes its display number, then exports DISPLAY so that windows opened later
 * find it. The child's pid stays in a file-wide variable, which makes further calls return at once
 * and lets an exit handler stop the server.
 */
#include "tests/render/VirtualDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace Emberwild::Testing {
namespace {

pid_t g_server = -1;

void StopServer() {
    if (g_server > 0) {
        kill(g_server, SIGTERM);
        waitpid(g_server, nullptr, 0);
        g_server = -1;
    }
}

} // namespace

std::string VirtualDisplay::Ensure() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) return {};
    if (g_server > 0) return {};
    if (access("/usr/bin/Xvfb", X_OK) != 0) return "Xvfb is not installed (scripts/setup installs it)";
    int fds[2];
    if (pipe(fds) != 0) return "cannot make a pipe for Xvfb";
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0); // its start-up chatter
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, "/usr/bin/Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go before the read loop. While it is open, a server
    // that dies early gives no end of file and the read would block.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return "cannot start Xvfb";
    }
    // Xvfb writes the display number it chose once it accepts clients.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return "Xvfb did not report a display";
    }
    // Set after the number has arrived, so a failed start leaves -1.
    g_server = pid;
    std::atexit(StopServer);
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return {};
}

} // namespace Emberwild::Testing
