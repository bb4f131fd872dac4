/*
 * These tests check the process-wide facts Application offers (data folder, device identifier, URL
 * filter) and the path from a quit request to the end of the loop. Data path and quit state are
 * static and outlive a test, so the fixture and the quit test put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class QuitsOnFrame : public Component {
public:
    long long frame = 3;
    int quitHooks = 0;
    void OnApplicationQuit() override { ++quitHooks; }
    void Update() override {
        if (Time::frameCount() == frame) Application::Quit();
    }
};

struct AppFacts : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("ew-app-" + std::to_string(::getpid()));
    void TearDown() override {
        Application::SetDataPath({});
        fs::remove_all(dir);
    }
};

} // namespace

TEST_F(AppFacts, DataPathFollowsXdgThenHomeUnlessOverridden) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may no longer be valid once the variable is set
    // again.
    const std::string keep = savedXdg ? savedXdg : "";
    setenv("XDG_DATA_HOME", "/srv/xdg", 1);
    EXPECT_EQ(Application::dataPath(), fs::path("/srv/xdg/emberwild"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Application::dataPath(), fs::path(std::getenv("HOME")) / ".local/share/emberwild");
    Application::SetDataPath(dir);
    EXPECT_EQ(Application::dataPath(), dir);
    if (savedXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
}

TEST_F(AppFacts, DeviceIdentifierIsStablePerDataFolder) {
    Application::SetDataPath(dir / "a");
    const std::string a = Application::deviceUniqueIdentifier();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(Application::deviceUniqueIdentifier(), a);
    Application::SetDataPath(dir / "b");
    EXPECT_NE(Application::deviceUniqueIdentifier(), a);
    EXPECT_EQ(Application::version(), EMBERWILD_VERSION);
    EXPECT_FALSE(Application::platform().empty());
    EXPECT_FALSE(Application::deviceModel().empty());
}

TEST_F(AppFacts, OpenUrlRefusesWhatIsNotAWebOrMailLink) {
    LogCapture log;
    // The fourth entry starts like a web link but carries a newline and an option after it; the
    // scheme alone is not enough to pass.
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://x\n--new-window", ""})
        EXPECT_FALSE(Application::OpenURL(url)) << url;
    EXPECT_EQ(log.Count(LogLevel::Warning, "OpenURL refused"), 5);
}

TEST_F(AppFacts, QuitStopsTheLoopAfterTheFrameAndRunsQuittingOnce) {
    Application::ResetQuit();
    HeadlessLoop loop;
    auto* q = GameObject::Create("q")->AddComponent<QuitsOnFrame>();
    int quitting = 0;
    // The owner address and the number identify this registration, so the Remove below needs no
    // function.
    Application::quitting().Add({&quitting, 1, [&quitting] { ++quitting; }});
    // The 60 seconds are only an upper limit; the component asks to quit on frame 3.
    loop.RunRealTime(60.0);
    EXPECT_EQ(Time::frameCount(), 3);
    Application::RunQuitting();
    // Both counts must be exactly one by now, however often quitting was run.
    EXPECT_EQ(quitting, 1);
    EXPECT_EQ(q->quitHooks, 1);
    Application::quitting().Remove({&quitting, 1, nullptr});
    Application::ResetQuit();
}
