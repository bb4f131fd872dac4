// The three programs answer --version, take --opt=value and "--", and stop
// with exit code 2 and a line on stderr for a usage error.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
    // Stays -1 when the shell did not exit normally, which no real exit code can equal.
    int exit = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program through the shell, which splits args at spaces and sends the two streams to
// separate files. The call returns once the program has ended.
Result RunProgram(const std::string& binary, const std::string& args) {
    // Named by process id, so test processes running at the same time do not overwrite each
    // other's files.
    const fs::path dir = fs::path(EW_SCRATCH_DIR) / std::to_string(::getpid());
    fs::create_directories(dir);
    const std::string command = binary + " " + args + " > " + (dir / "out").string() + " 2> " + (dir / "err").string();
    const int status = std::system(command.c_str());
    // Both files are read here, before their directory is removed.
    Result result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(dir / "out"), Slurp(dir / "err")};
    fs::remove_all(dir);
    return result;
}

TEST(ProgramsCommandLine, EachPrintsItsVersionAndCommit) {
    for (const auto& [binary, name] : {std::pair{EW_GAME_BINARY, "emberwild"},
                                       {EW_SERVER_BINARY, "emberwild-server"},
                                       {EW_ADMIN_BINARY, "emberwild-admin"}}) {
        const Result r = RunProgram(binary, "--version");
        EXPECT_EQ(r.exit, 0) << name << r.err;
        // With position 0, rfind can match only at the start, so the output must begin with the
        // program's name.
        EXPECT_EQ(r.out.rfind(std::string(name) + " " EMBERWILD_VERSION " (commit ", 0), 0u) << r.out;
        EXPECT_EQ(RunProgram(binary, "-h").exit, 0) << name;
    }
}

TEST(ProgramsCommandLine, ValuesAfterAnEqualsSignAndTheEndMarkerWork) {
    // The prefix keeps this apart from the directory named by the bare process id, which
    // RunProgram deletes after each run.
    const fs::path data = fs::path(EW_SCRATCH_DIR) / ("data-" + std::to_string(::getpid()));
    fs::create_directories(data);
    const Result game = RunProgram(EW_GAME_BINARY, "--headless --seconds=0.1 --data=" + data.string() + " --");
    EXPECT_EQ(game.exit, 0) << game.err;
    EXPECT_NE(game.out.find("(data in " + data.string() + ")"), std::string::npos) << game.out;
    // The tool is given the directory the game has just used, and must still find its verb after
    // the "--".
    const Result admin = RunProgram(EW_ADMIN_BINARY, "--data=" + data.string() + " -- list-players");
    EXPECT_EQ(admin.exit, 0) << admin.err;
    // The server's "=" values reach its own checks: a port out of range is named.
    const Result server = RunProgram(EW_SERVER_BINARY, "--backend-port=70000");
    EXPECT_EQ(server.exit, 2);
    EXPECT_NE(server.err.find("bad port '70000' for --backend-port"), std::string::npos) << server.err;
    fs::remove_all(data);
}

TEST(ProgramsCommandLine, UsageErrorsExitWithTwoAndSayWhyOnStderr) {
    // The message must name the option or word at fault, not just fail. The last case points at a
    // missing directory but also lacks a verb, and the verb is what gets reported.
    const struct {
        const char* binary;
        const char* args;
        const char* says;
    } cases[] = {
        {EW_GAME_BINARY, "--seconds", "option '--seconds' needs a value"},
        {EW_GAME_BINARY, "--headless --fps=1", "option '--fps' takes no value"},
        {EW_GAME_BINARY, "--headless stray", "unexpected argument 'stray'"},
        {EW_GAME_BINARY, "--headless --scenario=empty", "--scenario knows 'crowded', got 'empty'"},
        {EW_SERVER_BINARY, "--rooms-port=0 --log-format=xml", "--log-format is 'text' or 'json'"},
        {EW_SERVER_BINARY, "--frobnicate", "unknown option '--frobnicate'"},
        {EW_ADMIN_BINARY, "--data=/nonexistent", "no verb given"},
    };
    for (const auto& c : cases) {
        const Result r = RunProgram(c.binary, c.args);
        EXPECT_EQ(r.exit, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        // The error belongs on stderr alone; whatever reads stdout must get nothing.
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

} // namespace
