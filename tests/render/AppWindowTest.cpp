// The game binary's window options, run as a player would run them.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/render/VirtualDisplay.h"

namespace {

struct Launched {
    int exitCode;
    std::string output;
};

// The command is built from fixed test paths only.
Launched Launch(const std::string& environment, const std::string& arguments) {
    const std::string command = environment + " '" EMBERWILD_GAME_BINARY "' " + arguments + " 2>&1";
    Launched run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// An empty folder of the test's own for one run's script, pictures and data.
std::filesystem::path FreshWorkDir(const char* name) {
    const std::filesystem::path dir = std::filesystem::path(EMBERWILD_TEST_WORK_DIR) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string DataDir() { return std::filesystem::path(EMBERWILD_TEST_WORK_DIR) / "app-window-data"; }

// A scripted run from the main menu into the forest.
TEST(AppWindowTest, ScreenshotPhotographsTheForestAfterItsGameTime) {
    const std::string why = Emberwild::Testing::VirtualDisplay::Ensure();
    ASSERT_TRUE(why.empty()) << why;
    const std::string shot = std::filesystem::path(EMBERWILD_TEST_WORK_DIR) / "forest-shot.png";
    const std::string script = std::filesystem::path(EMBERWILD_TEST_WORK_DIR) / "into-the-forest.txt";
    std::filesystem::remove(shot);
    std::ofstream(script) << "0.1 ui AcceptTerms\n0.2 ui PlayAlone\n";
    // The game's own process has no hook around SDL's start-up, so its leak
    // report (libdbus buffers kept to the end, see WindowTest) is off here.
    const Launched run = Launch("env ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0",
                                "--window 400x300 --screenshot '" + shot + "' --seconds 4 --script '" + script +
                                    "' --data '" + DataDir() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("after 240 frames"), std::string::npos) << "4 s of game time in 1/60 s frames\n"
                                                                      << run.output;
    EXPECT_NE(run.output.find("SpawnPlayer: Player"), std::string::npos) << run.output;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "not a PNG: " << shot;
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    // The first row of the file is the top of the screen: sky, bluer than it is red.
    const unsigned char* top = pixels + (w / 2) * 3;
    EXPECT_GT(top[2], top[0]) << "top row is not sky: the image may be upside down";
    const unsigned char* bottom = pixels + ((h - 1) * w + w / 4) * 3;
    EXPECT_GT(bottom[0], bottom[2]) << "bottom row is not ground";
    stbi_image_free(pixels);
}

// What one frame of the series shows.
enum class Shows { Dark, World, Wrong, Unreadable };

Shows Classify(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (!pixels) return Shows::Unreadable;
    const auto at = [&](int x, int y) { return pixels + (y * w + x) * 3; };
    const unsigned char* top = at(w / 2, 0);
    const unsigned char* bottom = at(w / 4, h - 1);
    long sum = 0, count = 0; // the middle of the screen, where the inventory window's panel sits
    for (int y = h * 3 / 10; y < h * 7 / 10; y += 4)
        for (int x = w * 3 / 10; x < w * 7 / 10; x += 4, count += 3) sum += at(x, y)[0] + at(x, y)[1] + at(x, y)[2];
    const bool dark = *std::max_element(top, top + 3) < 30 && *std::max_element(bottom, bottom + 3) < 30;
    const bool upright = top[2] > top[0] && bottom[0] > bottom[2]; // sky above, ground below
    const bool clear = sum / count > 60;
    stbi_image_free(pixels);
    return dark ? Shows::Dark : upright && clear ? Shows::World : Shows::Wrong;
}

// Every frame from the menu's "Loading..." into the forest is either dark
// (the menu's overlay, then the map's) or the upright world with its windows
// closed: the scene's first picture, before the camera rides on the player
// and the windows hide their panels, is never shown.
TEST(AppWindowTest, NoFrameOfTheMapLoadShowsTheUnplacedCameraOrTheWindowsPanels) {
    const std::string why = Emberwild::Testing::VirtualDisplay::Ensure();
    ASSERT_TRUE(why.empty()) << why;
    const std::filesystem::path dir = FreshWorkDir("map-load");
    // "Play alone" at 0.2 s; the room comes 2 s later and the map is built at the end of frame 132.
    constexpr int kFirst = 126, kLast = 140;
    std::ofstream script(dir / "script.txt");
    script << "0.1 ui AcceptTerms\n0.2 ui PlayAlone\n";
    for (int frame = kFirst; frame <= kLast; ++frame) // each time falls inside its frame's 1/60 s
        script << (frame - 0.5) / 60.0 << " screenshot " << (dir / (std::to_string(frame) + ".png")).string() << "\n";
    script.close();
    const Launched run = Launch("env ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0",
                                "--window 640x360 --seconds " + std::to_string((kLast + 1) / 60.0) + " --script '" +
                                    (dir / "script.txt").string() + "' --data '" + (dir / "data").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("SpawnPlayer: Player"), std::string::npos) << run.output;
    int firstWorld = 0;
    for (int frame = kFirst; frame <= kLast; ++frame) {
        const Shows shows = Classify((dir / (std::to_string(frame) + ".png")).string());
        EXPECT_TRUE(shows == Shows::Dark || shows == Shows::World) << "frame " << frame << ": " << int(shows);
        if (shows == Shows::World && firstWorld == 0) firstWorld = frame;
        if (firstWorld && frame > firstWorld) {
            EXPECT_EQ(shows, Shows::World) << "frame " << frame;
        }
    }
    EXPECT_GT(firstWorld, kFirst) << "the series starts in the menu";
    EXPECT_NE(firstWorld, 0) << "the world never showed";
}

// Mean difference (0..765 a pixel) between two pictures of one size, over a box given from the top-left.
double Difference(const std::string& first, const std::string& second, int x0, int y0, int x1, int y1) {
    int w = 0, h = 0, w2 = 0, h2 = 0, channels = 0;
    unsigned char* a = stbi_load(first.c_str(), &w, &h, &channels, 3);
    unsigned char* b = stbi_load(second.c_str(), &w2, &h2, &channels, 3);
    double sum = -1.0;
    if (a && b && w == w2 && h == h2) {
        sum = 0.0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c) sum += std::abs(a[(y * w + x) * 3 + c] - b[(y * w + x) * 3 + c]);
        sum /= (x1 - x0) * (y1 - y0);
    }
    stbi_image_free(a);
    stbi_image_free(b);
    return sum;
}

// A desktop run (no touch screen under Xvfb) keeps the view free of the
// on-screen controls; the first touch brings them.
TEST(AppWindowTest, TheTouchControlsStayHiddenOnADesktopUntilATouchArrives) {
    const std::string why = Emberwild::Testing::VirtualDisplay::Ensure();
    ASSERT_TRUE(why.empty()) << why;
    const std::filesystem::path dir = FreshWorkDir("touch-controls");
    const std::string desktop = (dir / "desktop.png").string(), touched = (dir / "touched.png").string();
    std::ofstream(dir / "script.txt") << "0.1 ui AcceptTerms\n0.2 ui PlayAlone\n3.0 screenshot " << desktop
                                      << "\n3.1 touch 320 180 down\n3.2 touch 320 180 up\n3.5 screenshot " << touched
                                      << "\n";
    const Launched run = Launch("env -u EMBERWILD_TOUCH_CONTROLS ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0",
                                "--window 640x360 --seconds 3.6 --script '" + (dir / "script.txt").string() +
                                    "' --data '" + (dir / "data").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The view stands still between the two pictures: only the controls may change them. The
    // top-left corner of the "Jump" button (bottom right, 120 px up) is clear of its caption.
    EXPECT_GT(Difference(desktop, touched, 528, 212, 546, 222), 20.0) << "the button's face came over the world";
    EXPECT_GT(Difference(desktop, touched, 60, 200, 80, 220), 20.0) << "and so did the joystick's pad";
    EXPECT_LT(Difference(desktop, touched, 300, 5, 340, 15), 2.0) << "the sky stayed as it was";
}

TEST(AppWindowTest, WithoutADisplayItSaysSoAndPointsToHeadless) {
    const Launched run =
        Launch("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--seconds 1 --data '" + DataDir() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("needs a display"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}

TEST(AppWindowTest, BadWindowOptionsAreRefusedWithUsage) {
    for (const char* args : {"--window 12x", "--window 0x0", "--window abc", "--screenshot x.png",
                             "--headless --screenshot x.png --seconds 1"}) {
        const Launched run = Launch("env", args);
        EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("usage:"), std::string::npos) << args;
    }
    const Launched help = Launch("env", "--help");
    EXPECT_EQ(help.exitCode, 0) << help.output;
    EXPECT_NE(help.output.find("usage:"), std::string::npos);
}

} // namespace
