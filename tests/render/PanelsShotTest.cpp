// The player panels photographed as a player sees them: the inventory with
// the item inspector and the armour's defense, then a hit from the left on
// the game screen with the hotbar's frame on the selected slot.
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

bool Light(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool Cyan(Rgb c) { return c.r < 90 && c.g > 200 && c.b > 200; }
bool Red(Rgb c) { return c.r > 170 && c.g < 90 && c.b < 90; }

double MeanRedness(const Shot& image, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += image.At(x, y).r - image.At(x, y).b;
    return sum / ((x1 - x0) * (y1 - y0));
}

TEST(PanelsShotTest, TheInspectorTheDefenseTheHotbarFrameABloodTintAndTheHitArrowAreDrawn) {
    const std::string why = Emberwild::Testing::VirtualDisplay::Ensure();
    ASSERT_TRUE(why.empty()) << why;
    const std::filesystem::path dir = EMBERWILD_TEST_WORK_DIR;
    const std::string inventory = dir / "panels-inventory.png", before = dir / "panels-before.png",
                      hit = dir / "panels-hit.png", script = dir / "panels.txt";
    std::filesystem::remove(inventory);
    std::filesystem::remove(hit);
    std::filesystem::remove(before);
    // The player spawns at (-130, 14.5, 70) looking along +z: -x is to the left.
    std::ofstream(script) << "0.1 ui AcceptTerms\n0.2 ui PlayAlone\n"
                             "3.5 give Leather Jacket 1\n3.5 give Iron Helmet 1\n3.5 give Apple 3 Hotbar\n"
                             "3.6 button Inventory down\n3.7 button Inventory up\n"
                             "4.0 drag Inventory 0 Torso 0\n4.5 drag Inventory 1 Head 0\n"
                             "5.0 give Apple 5\n5.2 tap Inventory 0\n6.5 screenshot "
                          << inventory << "\n6.6 ui Close Button\n6.8 text 2\n6.9 screenshot " << before
                          << "\n7.0 damage player -30 from=-140,15,70.3\n";
    const std::string command = "env ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 '" EMBERWILD_GAME_BINARY
                                "' --window 1280x720 --screenshot '" +
                                hit + "' --seconds 7.3 --script '" + script + "' --data '" +
                                (dir / "panels-shot-data").string() + "' > '" + (dir / "panels-shot.log").string() +
                                "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Shot open(inventory), calm(before), struck(hit);
    ASSERT_TRUE(open.Loaded()) << inventory;
    ASSERT_TRUE(struck.Loaded()) << hit;
    ASSERT_TRUE(calm.Loaded()) << before;
    // The defense under the figure (x 850..925, y 468..492) and the inspector left of the window:
    // the item's name on its first line and the Drop and Use captions at its foot.
    EXPECT_GT(open.Count(850, 468, 925, 492, Light), 20) << "no defense text";
    EXPECT_GT(open.Count(64, 228, 290, 254, Light), 20) << "no inspected item name";
    EXPECT_GT(open.Count(64, 452, 136, 490, Light), 20) << "no Drop button";
    EXPECT_GT(open.Count(143, 452, 215, 490, Light), 20) << "no Use button";
    // Hotbar slots are 64 px at y 644..708 from x 433, 70 px apart: the frame moved to the second.
    EXPECT_GT(struck.Count(503, 644, 567, 708, Cyan), 200) << "no frame on the selected slot";
    EXPECT_EQ(struck.Count(433, 644, 497, 708, Cyan), 0);
    // The sky reddens with the blood flash; the arrow sits left of the crosshair, not right.
    EXPECT_GT(MeanRedness(struck, 700, 120, 1150, 200), MeanRedness(calm, 700, 120, 1150, 200) + 20);
    EXPECT_GT(struck.Count(480, 330, 560, 390, Red), 200) << "no arrow left of the centre";
    EXPECT_EQ(struck.Count(720, 330, 800, 390, Red), 0);
}

} // namespace
