// The crafting screen photographed as a player sees it: opened from the game
// screen with a queue running, on the Tools tab with the Stone Axe inspected.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/render/ScreenShot.h"
#include "tests/render/VirtualDisplay.h"

namespace {

using Emberwild::Testing::Rgb;
using Emberwild::Testing::Shot;

bool Amber(Rgb c) { return c.r > 110 && c.r > c.b + 60 && c.g > c.b; }
bool Red(Rgb c) { return c.r > 170 && c.g < 110 && c.b < 110; }
bool Dark(Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60; }
bool Light(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

TEST(CraftingShotTest, TheToolsTabItsRecipesAnInspectedStoneAxeAndARunningQueueAreDrawn) {
    const std::string why = Emberwild::Testing::VirtualDisplay::Ensure();
    ASSERT_TRUE(why.empty()) << why;
    const std::filesystem::path dir = EMBERWILD_TEST_WORK_DIR;
    const std::string shot = dir / "crafting-shot.png", script = dir / "crafting.txt";
    std::filesystem::remove(shot);
    std::ofstream(script) << "0.1 ui AcceptTerms\n0.2 ui PlayAlone\n"
                             "3.5 give Fibre 40\n3.5 give Wood 5\n3.5 give Stone 2\n"
                             "3.6 ui Craft\n3.8 tab Materials\n3.9 recipe Rope\n4.0 ui CraftButton\n"
                             "4.2 tab Tools\n4.3 recipe Stone Axe\n";
    const std::string command = "env ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 '" EMBERWILD_GAME_BINARY
                                "' --window 1280x720 --screenshot '" +
                                shot + "' --seconds 5 --script '" + script + "' --data '" +
                                (dir / "crafting-shot-data").string() + "' > '" + (dir / "crafting-shot.log").string() +
                                "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Shot image(shot);
    ASSERT_TRUE(image.Loaded()) << shot;
    ASSERT_EQ(image.Width(), 1280);
    // Tabs at y 100..144: Tools (x 516..620) has the highlight, Materials (300..404) not.
    EXPECT_GT(image.Count(520, 104, 616, 140, Amber), 2000) << "the Tools tab is not highlighted";
    EXPECT_EQ(image.Count(304, 104, 400, 140, Amber), 0);
    // The list (x 310..830): the selected Stone Axe row at y 196..248, then rows with light names.
    EXPECT_GT(image.Count(320, 200, 820, 244, Amber), 10000) << "the Stone Axe row is not selected";
    for (int row = 1; row < 6; ++row) {
        const int top = 196 + 56 * row;
        EXPECT_GT(image.Count(370, top + 10, 560, top + 42, Light), 40) << "recipe row " << row << " has no name";
    }
    // The inspector's Have column (x 1118..1150): Stone and Rope are short (red), Wood is enough.
    EXPECT_EQ(image.Count(1118, 268, 1150, 292, Red), 0);
    EXPECT_GT(image.Count(1118, 302, 1150, 326, Red), 10) << "the Stone 'have' is not red";
    EXPECT_GT(image.Count(1118, 336, 1150, 360, Red), 10) << "the Rope 'have' is not red";
    // The queue's bar (x 58..228, y 159..166) is part-filled: amber on the left, dark on the right.
    EXPECT_GT(image.Count(60, 160, 100, 166, Amber), 100) << "the queue bar is empty";
    EXPECT_GT(image.Count(200, 160, 226, 166, Dark), 100) << "the queue bar is full";
}

} // namespace
