/*
 * Checks what a preference file holds after the process writing it is stopped by a signal. A
 * separate writer program is started on a fresh file, killed or asked to end, and waited for; then
 * the store is opened here and read back. SIGKILL tests that saves are whole or absent, SIGTERM
 * that pending changes are still written.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/PrefsPattern.h"

extern char** environ;

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// The strings are copied because argv needs writable characters. Callers must wait for the
// returned process before they read the file.
pid_t Spawn(const char* mode, const fs::path& file) {
    std::string program = PREFS_WRITER, m = mode, f = file.string();
    char* argv[] = {program.data(), m.data(), f.data(), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    return pid;
}

// Every key must hold the value of one and the same saved generation.
int CheckConsistent(const fs::path& file) {
    PreferenceStore s(file);
    const int gen = s.GetInt("gen", 0);
    for (int k = 0; k < PrefsPattern::kKeys; ++k) {
        const std::string n = std::to_string(k);
        // Generation 0 means nothing was committed yet, so no key may exist either. For generation
        // 7 each integer is 7 and each float 7.5.
        if (gen == 0) {
            EXPECT_FALSE(s.HasKey("i" + n));
            continue;
        }
        EXPECT_EQ(s.GetInt("i" + n), gen) << "key " << k;
        EXPECT_EQ(s.GetFloat("f" + n), static_cast<float>(gen) + 0.5f) << "key " << k;
        EXPECT_EQ(s.GetString("s" + n), PrefsPattern::Text(gen, k)) << "key " << k;
    }
    return gen;
}

struct Durability : ::testing::Test {
    // The process id keeps test runs at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("ew-durability-" + std::to_string(::getpid()));
    fs::path file = dir / "prefs.sqlite";
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

} // namespace

TEST_F(Durability, KilledWritersNeverLeaveATornStore) {
    // A fixed seed repeats the same waits on each run, though where the kill lands in a save still
    // varies.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> waitMs(30, 250);
    int last = 0;
    for (int round = 0; round < 25; ++round) {
        pid_t pid = Spawn("churn", file);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(rng)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        waitpid(pid, &status, 0);
        // True only if the signal ended the writer; an early exit would mean that no save was
        // interrupted.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own in round " << round;
        const int gen = CheckConsistent(file);
        ASSERT_FALSE(HasFailure()) << "torn store after round " << round;
        // The file carries over between rounds, so the generation may stand still but not go back.
        EXPECT_GE(gen, last) << "a committed generation was lost";
        last = gen;
    }
    EXPECT_GT(last, 0) << "the writer never got to commit";
}

TEST_F(Durability, TerminationSignalSavesUnsavedChanges) {
    pid_t pid = Spawn("term", file);
    fs::path ready = file;
    ready += ".ready";
    // Waits up to about ten seconds for the marker file, so that the signal does not arrive before
    // the writer is ready.
    for (int i = 0; i < 1000 && !fs::exists(ready); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(ready));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    // The writer must end by a normal exit with code 0, not die of the signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(PreferenceStore(file).GetString("unsaved"), "kept");
}
