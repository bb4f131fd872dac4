/*
 * Starts programs as child processes, sends their stdout and stderr to files in a scratch folder
 * and takes the results from those files. RunProgram polls until the child ends, while
 * ServerProcess returns from its constructor once the child has printed its port and keeps the
 * child until Stop. A pid_ of -1 means there is no child left to signal or wait for, so Stop can
 * be called again, as the destructor does.
 */
#include "tests/backend/integration/TestProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace Backend::Testing {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The counter is shared by all stems, so no two runs in one scratch folder write to the same file:
// a first RunProgram gets out-0 and err-1, a server after it server-out-2 and server-err-3.
std::filesystem::path UniqueName(const std::filesystem::path& folder, const char* stem) {
    static std::atomic<int> counter{0};
    return folder / (std::string(stem) + "-" + std::to_string(counter++));
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& out,
            const std::filesystem::path& err) {
    // The pointers lead into program and args, which must outlive the spawn call. The list has to
    // end with a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // posix_spawn returns the error number instead of setting errno, so rc is what goes to
    // strerror.
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The reason matters: a binary being relinked (ETXTBSY) is not a missing one (ENOENT).
    if (rc != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(rc));
    return pid;
}

// The port printed after `marker` once its whole line is out, else 0.
int PortAfter(const std::string& text, const std::string& marker) {
    // The file is read while the child may still be writing it. Without the wait for the newline,
    // a port 41873 that is only half written could be read as 418.
    const auto at = text.find(marker);
    if (at == std::string::npos || text.find('\n', at) == std::string::npos) return 0;
    return std::stoi(text.substr(at + marker.size()));
}

int WaitExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // Death by a signal is reported the way shells do it: SIGKILL gives 128 + 9 = 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

TempFolder::TempFolder() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/ew-backend-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

CommandResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& scratch) {
    const auto out = UniqueName(scratch, "out");
    const auto err = UniqueName(scratch, "err");
    CommandResult result;
    const pid_t pid = Spawn(program, args, out, err);
    // A program that should have stopped but keeps running fails the test
    // instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    // waitpid returns 0 as long as the child runs. The call that ends the loop has also collected
    // the child and filled status, so no second wait follows.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // The killed child is still waited for, so it does not stay behind as a zombie.
            waitpid(pid, &status, 0);
            result.exitCode = -2;
            result.err = "still running after 20 s: " + ReadFile(err);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFile(out);
    result.err = ReadFile(err);
    return result;
}

ServerProcess::ServerProcess(const std::filesystem::path& dataFolder, const std::filesystem::path& scratch,
                             std::vector<std::string> extraArgs)
    : out_(UniqueName(scratch, "server-out")), err_(UniqueName(scratch, "server-err")) {
    std::vector<std::string> args = {"--backend-port", "0", "--data", dataFolder.string()};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    pid_ = Spawn(EW_SERVER_BINARY, args, out_, err_);
    const std::string marker = "backend listening on 127.0.0.1:";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if ((port_ = PortAfter(ReadFile(out_), marker)) != 0) return;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child has been collected here, and its pid may be given to another process, so
            // it must not be signalled again.
            pid_ = -1;
            throw std::runtime_error("server exited at start: " + ReadFile(err_));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The destructor does not run when a constructor throws, so the child has to be stopped by
    // hand.
    Stop();
    throw std::runtime_error("server did not report its port");
}

ServerProcess::~ServerProcess() { Stop(); }

int ServerProcess::Stop() {
    if (pid_ < 0) return -1;
    kill(pid_, SIGTERM);
    const int code = WaitExit(pid_);
    pid_ = -1;
    return code;
}

int ServerProcess::RoomsPort() const {
    const std::string marker = "rooms: listening on 127.0.0.1:";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (const int port = PortAfter(ReadFile(out_), marker)) return port;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

// Reads the file anew on each call, so it works while the server runs and after Stop.
std::string ServerProcess::ErrorOutput() const { return ReadFile(err_); }

std::string ServerProcess::StandardOutput() const { return ReadFile(out_); }

} // namespace Backend::Testing
