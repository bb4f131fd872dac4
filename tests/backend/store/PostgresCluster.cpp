/*
 * Sets up a throwaway PostgreSQL server for tests by running the installed initdb and pg_ctl
 * programs, and tears it down again. The constructor finds the binaries, makes a temp folder,
 * creates the data in it and starts the server; NewDatabase then connects over the folder's socket
 * to add databases. Each program goes through RunLogged.
 */
#include "tests/backend/store/PostgresCluster.h"

#include "backend/store/PostgresConnection.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

extern char** environ;

namespace Backend::Testing {
namespace {

// Looks for a version folder with both programs and keeps the one whose path sorts last, so 16
// wins over 14. A missing base folder gives an empty loop through the error code, and so the
// message below.
std::filesystem::path FindServerBinaries() {
    std::filesystem::path best;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
        const auto bin = entry.path() / "bin";
        if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "pg_ctl") && bin > best)
            best = bin;
    }
    if (best.empty()) {
        throw std::runtime_error("no PostgreSQL server binaries under /usr/lib/postgresql (run scripts/setup)");
    }
    return best;
}

// Runs a program with its output appended to log; returns the exit code.
int RunLogged(std::vector<std::string> args, const std::filesystem::path& log) {
    if (::geteuid() == 0) args.insert(args.begin(), {"runuser", "-u", "postgres", "--"});
    // These pointers lead into the strings of args, so args must not change from here on; the
    // insert above has to come first.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // The actions run in order: stdout is opened on the log first, then stderr is made a copy of
    // it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal has no exit code and counts as -1, like one that could not be
    // started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

PostgresCluster::PostgresCluster() : binaries_(FindServerBinaries()) {
    char pattern[] = "/tmp/ew-pg-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    const auto log = folder_ / "cluster.log";
    // Under root the server runs as "postgres", which must be able to write here.
    std::filesystem::permissions(folder_, std::filesystem::perms::all);
    const std::string data = (folder_ / "db").string();
    if (RunLogged({(binaries_ / "initdb").string(), "-D", data, "-A", "trust", "-U", "ew", "--no-sync"}, log) != 0) {
        throw std::runtime_error("initdb failed, see " + log.string());
    }
    // With -w, pg_ctl returns once the server is ready, so NewDatabase can connect right after
    // construction. Turning fsync off saves time on data that need not survive a crash.
    if (RunLogged({(binaries_ / "pg_ctl").string(), "-D", data, "-l", (folder_ / "server.log").string(), "-o",
                   "-k " + folder_.string() + " -c listen_addresses= -c fsync=off", "-w", "start"},
                  log) != 0) {
        throw std::runtime_error("the PostgreSQL server did not start, see " + log.string());
    }
}

PostgresCluster::~PostgresCluster() {
    // An immediate stop skips the orderly shutdown, as the data is deleted next. It must finish
    // before the folder goes.
    RunLogged({(binaries_ / "pg_ctl").string(), "-D", (folder_ / "db").string(), "-m", "immediate", "-w", "stop"},
              "/dev/null");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string PostgresCluster::NewDatabase() {
    const std::string name = "ew_test_" + std::to_string(databases_++);
    // CREATE DATABASE needs a connection to a database that already exists, hence "postgres". A
    // host that is a path names the socket's folder.
    PostgresConnection admin("host=" + folder_.string() + " user=ew dbname=postgres");
    admin.Exec(("CREATE DATABASE " + name).c_str()); // our own fixed name, not outside text
    return "host=" + folder_.string() + " user=ew dbname=" + name;
}

} // namespace Backend::Testing
