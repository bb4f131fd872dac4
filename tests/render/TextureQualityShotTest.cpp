// The texture quality a player picks shows on the world: a rock seen up close
// keeps its fine grain at full quality and loses it when mip levels are dropped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/render/ScreenShot.h"
#include "tests/render/VirtualDisplay.h"

namespace {

using Emberwild::Testing::Rgb;
using Emberwild::Testing::Shot;

// Mean difference between horizontal neighbours in the box: grain is many small steps.
double Grain(const Shot& image, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x + 1 < x1; ++x) {
            const Rgb a = image.At(x, y), b = image.At(x + 1, y);
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            ++count;
        }
    return count ? sum / count : 0;
}

// Set on the settings page, then into the forest to face the rock north of the spawn.
double RockGrainAtQuality(int quality) {
    const std::filesystem::path dir = std::filesystem::path(EMBERWILD_TEST_WORK_DIR) / "texture-quality";
    const std::string q = std::to_string(quality);
    const std::string shot = dir / ("rock-" + q + ".png"), script = dir / ("rock-" + q + ".txt");
    std::filesystem::remove_all(dir / ("data-" + q));
    std::filesystem::create_directories(dir);
    std::filesystem::remove(shot);
    std::ofstream(script) << "0.1 ui AcceptTerms\n0.3 ui Settings\n0.5 slider TextureQualitySlider " << q
                          << "\n0.7 ui SettingsBack\n1.0 ui PlayAlone\n"
                             "3.2 teleport -112.8 ground 25.0\n3.3 lookat -112.8 14.2 23.4\n";
    const std::string command = "env ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 '" EMBERWILD_GAME_BINARY
                                "' --window 640x360 --screenshot '" +
                                shot + "' --seconds 3.8 --script '" + script + "' --data '" +
                                (dir / ("data-" + q)).string() + "' --backend none > '" +
                                (dir / ("rock-" + q + ".log")).string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const Shot image(shot);
    EXPECT_TRUE(image.Loaded()) << shot;
    return image.Loaded() ? Grain(image, 280, 180, 360, 235) : 0;
}

TEST(TextureQualityShotTest, FullQualityShowsTheRocksGrainAndTheLowestSmoothsItAway) {
    const std::string why = Emberwild::Testing::VirtualDisplay::Ensure();
    ASSERT_TRUE(why.empty()) << why;
    const double full = RockGrainAtQuality(4), lowest = RockGrainAtQuality(0);
    EXPECT_GT(full, 2.0 * lowest) << "full " << full << ", lowest " << lowest;
}

} // namespace
