// Installs the build into a temporary prefix and runs the installed game
// headless from the menu into the map with the checkout out of reach (a
// private mount namespace lays an empty folder over it where the system
// allows one), then has systemd check the installed service unit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gives each test its own fresh install under one temporary folder, then drives the installed
// files through shell commands and judges them by exit status. Paths go through Quoted so that
// spaces survive the shell, which works as long as a path holds no single quote itself. Scripts,
// logs, state and game data lie beside the prefix in that folder, so a single removal in TearDown
// clears them.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

class InstalledTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart; the removal clears
        // what an earlier process with the same id may have left.
        root_ = fs::temp_directory_path() / ("ew-install-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        const std::string install = std::string(EW_CMAKE_COMMAND) + " --install " + Quoted(EW_BUILD_DIR) +
                                    " --prefix " + Quoted(Prefix()) + " > " + Quoted(root_ / "install.txt") + " 2>&1";
        // A fatal failure in SetUp keeps the test body from running, so no test works on half an
        // install.
        ASSERT_EQ(std::system(install.c_str()), 0) << install;
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path Prefix() const { return root_ / "prefix"; }

    fs::path root_;
};

TEST_F(InstalledTree, TheInstalledGameRunsHeadlessIntoTheMapWithoutTheCheckout) {
    EXPECT_TRUE(fs::exists(Prefix() / "bin" / "emberwild-server"));
    EXPECT_TRUE(fs::exists(Prefix() / "bin" / "emberwild-admin"));
    EXPECT_TRUE(fs::exists(Prefix() / "share" / "emberwild" / "items" / "items.json"));
    // The unnamed stream is destroyed at the end of this statement, so the script is written out
    // and closed before the game reads it.
    std::ofstream(root_ / "script.txt") << "0.5 ui PlayAlone\n";
    const std::string game = Quoted(Prefix() / "bin" / "emberwild") + " --headless --seconds 4 --script " +
                             Quoted(root_ / "script.txt") + " --state-out " + Quoted(root_ / "state.json") +
                             " --data " + Quoted(root_ / "data");
    // Tries the call on a harmless command first, as many systems refuse it to ordinary users.
    const bool canHide = std::system("unshare -m true > /dev/null 2>&1") == 0;
    // The inner shell receives the game's path as $0 and its flags as $@, and exec replaces that
    // shell, so the exit status is the game's own. A mount that fails stops at the && and fails
    // the test too.
    const std::string hidden =
        canHide ? "unshare -m sh -c 'mount -t tmpfs none " + std::string(EW_SOURCE_DIR) + " && exec \"$0\" \"$@\"' "
                : std::string();
    if (!canHide) std::fprintf(stderr, "no mount namespace here: the checkout stays visible, only unused\n");
    // Starting in the temporary folder and dropping the variable keeps the game from finding its
    // content through a relative path or the caller's environment.
    const std::string command = "cd " + Quoted(root_) + " && env -u EMBERWILD_CONTENT_DIR " + hidden + game + " > " +
                                Quoted(root_ / "out.txt") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(root_ / "state.json");
    ASSERT_TRUE(file.good()) << "no state file";
    const json state = json::parse(file);
    EXPECT_EQ(state["scene"], 1);
    EXPECT_FALSE(state["player"].is_null());
    for (const json& line : state["log"]) {
        EXPECT_NE(line["level"], "Error") << line["text"];
    }
}

TEST_F(InstalledTree, SystemdAcceptsTheInstalledServiceUnit) {
    // The skip returns from the test at once, so the command below is not built without the tool.
    if (std::string(EW_SYSTEMD_ANALYZE).empty()) GTEST_SKIP() << "no systemd-analyze here";
    const fs::path unit = Prefix() / "share" / "emberwild" / "hosting" / "emberwild-server.service";
    ASSERT_TRUE(fs::exists(unit));
    const std::string verify =
        std::string(EW_SYSTEMD_ANALYZE) + " verify " + Quoted(unit) + " > " + Quoted(root_ / "verify.txt") + " 2>&1";
    // The log is read just when the check fails, since gtest evaluates the streamed message only
    // then.
    EXPECT_EQ(std::system(verify.c_str()), 0) << std::ifstream(root_ / "verify.txt").rdbuf();
}

} // namespace
