// Runs the game binary headless from the main menu into the map with a
// script and reads the state file it writes at the end.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "tests/e2e/HeadlessRun.h"

#include "tests/apps/emberwild/ReadmeDriverSection.h"

namespace {

using namespace Emberwild::Testing;
using nlohmann::json;
namespace fs = std::filesystem;

// Plays short timed scripts through the real game and compares the JSON state each run leaves
// behind. A run reports its state at its end, so a test that needs a before and an after starts
// the game again with the same opening lines and another length, and relies on both runs spawning
// alike. Scripts are plain text joined by hand: kIntoTheMap comes first and brings its own
// newline, and later lines carry absolute seconds. The crafting and armour tests take their
// scripts from the README, so changing an example there changes what they check.
TEST_F(HeadlessRun, WalkingForwardFiveSecondsMovesAboutTwentyUnitsAndStaysGrounded) {
    const json before = Run("stand", kIntoTheMap, 4.0);
    // The stick is held from 4.0 to 9.0 s, so 20 units in 5 s means a walk of about 4 units per
    // second. The last second lets the player come to rest before the state is taken.
    const json after = Run("walk", std::string(kIntoTheMap) + "4.0 axis Vertical 1\n9.0 axis Vertical 0\n", 10.0);
    ASSERT_EQ(after["scene"], 1);
    // These must be fatal checks: looking up a key in a null player throws, which would hide the
    // real reason for the failure.
    ASSERT_FALSE(after["player"].is_null());
    ASSERT_FALSE(before["player"].is_null());
    // The same script gives the same spawn, so the two runs start at one point.
    EXPECT_NEAR(Horizontal(before["player"]["position"], after["player"]["position"]), 20.0f, 1.5f);
    EXPECT_TRUE(after["player"]["grounded"].get<bool>());
    EXPECT_FLOAT_EQ(after["player"]["health"].get<float>(), 100.0f);
    EXPECT_TRUE(Logged(after, "SpawnPlayer: Player"));
    EXPECT_TRUE(fs::exists(DataDir("walk"))) << "device files go to --data";
}

TEST_F(HeadlessRun, RunningDrainsStaminaAndGoesFurtherThanWalking) {
    const json before = Run("stand-run", kIntoTheMap, 4.0);
    // Run is never released, so the player is still running when the state is taken at 6.0 s; the
    // check on the activities below depends on that.
    const json state = Run("run", std::string(kIntoTheMap) + "4.0 button Run down\n", 6.0);
    ASSERT_FALSE(state["player"].is_null());
    EXPECT_LT(state["player"]["stamina"].get<float>(), 70.0f);
    // Walking covers about 4 units per second, 8 in these 2 s, so 11 is out of a walker's reach.
    EXPECT_GT(Horizontal(before["player"]["position"], state["player"]["position"]), 11.0f)
        << "faster than 8 units in 2 s";
    const json activities = state["player"]["activities"];
    EXPECT_NE(std::find(activities.begin(), activities.end(), "Run"), activities.end());
}

TEST_F(HeadlessRun, AJumpOnFlatGroundCostsNoHealthAndBadScriptLinesAreOnlyLogged) {
    const json state =
        Run("jump",
            std::string(kIntoTheMap) + "4.0 button Jump down\n4.1 button Jump up\nsoon axis Vertical 1\n4.2 fly away\n"
                                       "4.3 button Teleport down\n4.4 ui NoSuchButton\n",
            5.0); // landed, and the stamina not yet regenerated
    ASSERT_FALSE(state["player"].is_null());
    EXPECT_FLOAT_EQ(state["player"]["health"].get<float>(), 100.0f);
    EXPECT_TRUE(state["player"]["grounded"].get<bool>());
    EXPECT_LT(state["player"]["stamina"].get<float>(), 100.0f) << "the jump took its stamina";
    EXPECT_TRUE(Logged(state, "[Script] - line 4 skipped: the time is not a number of seconds"));
    EXPECT_TRUE(Logged(state, "[Script] - line 5 skipped: unknown input kind 'fly'"));
    // These two lines are well formed, so they are not skipped with a line number; the complaint
    // comes when the button is looked up by name.
    EXPECT_TRUE(Logged(state, "[PlayerInputHandler] - Unknown button 'Teleport'"));
    EXPECT_TRUE(Logged(state, "[Script] - no active button named 'NoSuchButton' to click"));
}

// The seeded run spawns beside the tower; turning left faces its ladder.
TEST_F(HeadlessRun, TurningLeftAndWalkingClimbsTheLadderOntoTheTower) {
    const json start = Run("stand-ladder", kIntoTheMap, 4.0);
    // The turn is held for a third of a second and has to add up to 90 degrees, so changing either
    // the -4.5 or the 4.3333 misses the ladder. Walking from 4.5 to 15.5 s covers the way to the
    // ladder, the climb and the step onto the roof, with half a second left to settle.
    const json state =
        Run("ladder",
            std::string(kIntoTheMap) +
                "4.0 axis Touch X -4.5\n4.3333 axis Touch X 0\n4.5 axis Vertical 1\n15.5 axis Vertical 0\n",
            16.0);
    ASSERT_FALSE(state["player"].is_null());
    EXPECT_NEAR(state["player"]["look"][1].get<float>(), -90.0f, 0.5f);
    EXPECT_GT(state["player"]["position"][1].get<float>(), start["player"]["position"][1].get<float>() + 6.5f)
        << "on the tower's roof, 7 units up";
    EXPECT_TRUE(state["player"]["grounded"].get<bool>());
    EXPECT_FLOAT_EQ(state["player"]["health"].get<float>(), 100.0f);
}

TEST_F(HeadlessRun, TheInventoryButtonStopsThePlayerUntilItClosesAgain) {
    // The stick is pushed at 4.2 s, after the inventory has opened, and is never let go. Closing
    // the inventory is therefore enough to make the player walk, with no new stick line.
    const std::string script =
        std::string(kIntoTheMap) + "4.0 button Inventory down\n4.1 button Inventory up\n4.2 axis Vertical 1\n";
    const json open = Run("inventory-open", script, 5.0);
    const json closed = Run("inventory-closed", script + "5.0 button Inventory down\n5.1 button Inventory up\n", 6.0);
    ASSERT_FALSE(open["player"].is_null());
    EXPECT_NEAR(open["player"]["velocity"][2].get<float>(), 0.0f, 1e-3f) << "the stick is held, the inventory is open";
    // The second run has roughly a second of walking after the close at 5.0 s, about 4 units at
    // walking pace, so 2.5 leaves room for the start.
    EXPECT_GT(Horizontal(open["player"]["position"], closed["player"]["position"]), 2.5f)
        << "walking again once it closes";
}

// Each script the README shows runs as written: no line refused, no key or button unknown.
TEST_F(HeadlessRun, TheReadmesScriptExamplesRunWithoutAWarning) {
    const auto examples = Emberwild::Testing::ReadmeScriptExamples();
    // Without this check a README with no examples found would pass, as the loop would have
    // nothing to run.
    ASSERT_FALSE(examples.empty());
    for (std::size_t i = 0; i < examples.size(); ++i) {
        const json state = Run("readme-" + std::to_string(i), examples[i], 10.0);
        for (const json& line : state["log"])
            if (line["text"] != kOfflineWarning) {
                EXPECT_NE(line["level"], "Warning") << examples[i] << line["text"];
            }
        // An example that never clicks PlayAlone may rightly end in the menu, so the map and the
        // player are asked for just where the script goes there.
        if (examples[i].find("ui PlayAlone") != std::string::npos) {
            EXPECT_EQ(state["scene"], 1) << examples[i];
            EXPECT_FALSE(state["player"].is_null());
        }
    }
}

TEST_F(HeadlessRun, WithoutAClickTheGameStaysInTheMenu) {
    const json state = Run("menu", "", 1.0);
    EXPECT_EQ(state["scene"], 0);
    EXPECT_TRUE(state["player"].is_null());
}

// A game that cannot find its items must not reach the map: a save written
// there would drop every item the player holds.
TEST_F(HeadlessRun, WithoutItsContentTheGameRefusesToStartAndWritesNoSave) {
    const fs::path dir = RunDir("no-content");
    // A data folder left by an earlier run would make the last check of this test fail, so the run
    // folder starts out empty.
    fs::remove_all(dir);
    fs::create_directories(dir / "empty");
    // The variable is set in front of the command, so it holds for this one process and does not
    // leak into the other tests.
    const std::string command = "EMBERWILD_CONTENT_DIR=" + (dir / "empty").string() + " " + EMBERWILD_BINARY +
                                " --headless --seconds 4 --data " + (dir / "data").string() + " --backend none > " +
                                (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. A crash shows up as a signal or as a
    // shell code above 128, so the 1 below means the game itself chose to stop.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream out(dir / "out.txt");
    const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("the game's content was not found"), std::string::npos) << text;
    // Not even the data folder may exist, which rules out a save of any kind.
    EXPECT_FALSE(fs::exists(dir / "data"));
}

// The README's crafting example: Rope (3 Fibre, 2 s) x3 ordered at 4.6 s,
// then Cloth (4 Fibre, 3 s); the Rope order is cancelled at 7.5 s.
std::string ReadmeExample(const std::string& title) {
    std::ifstream readme(std::string(EMBERWILD_SOURCE_DIR) + "/README.md");
    std::string line, script;
    // rfind with position 0 matches the title at the start of a line only. Each loop goes on where
    // the last one stopped: to the title, to the opening fence, then through the script to the
    // closing fence. A missing title runs to the end of the file and gives an empty script, which
    // the callers catch by searching for a word they expect.
    while (std::getline(readme, line) && line.rfind(title, 0) != 0) {}
    // The fence has to be the bare three backticks; one with a language name after it would be
    // passed over.
    while (std::getline(readme, line) && line != "```") {}
    while (std::getline(readme, line) && line != "```") script += line + "\n";
    return script;
}

TEST_F(HeadlessRun, CraftingFromTheMenuQueuesRopeThenClothAndACancelGivesBackWhatWasNotMade) {
    const std::string kCrafting = ReadmeExample("Example: crafting from the menu");
    ASSERT_NE(kCrafting.find("craftcancel"), std::string::npos) << "the README's example is gone";
    const json early = Run("craft-5s", kCrafting, 5.0);
    ASSERT_TRUE(early["crafting"]["open"].get<bool>());
    const json& queue = early["crafting"]["queue"];
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0]["item"], "Rope");
    EXPECT_EQ(queue[0]["text"], "2s (x3)");
    EXPECT_GT(queue[0]["progress"].get<float>(), 0.0f);
    EXPECT_EQ(queue[1]["item"], "Cloth");
    // Ingredients are taken when an order is placed: 3 x 3 for Rope and 4 for Cloth make 13, so 27
    // are left of 40.
    EXPECT_EQ(Slots(early, "Inventory"), json({{"Fibre", 27}}));
    EXPECT_EQ(early["crafting"]["inspected"], "Cloth");

    const json cancelled = Run("craft-7.6s", kCrafting, 7.6);
    // The first Rope is done at 6.6 s. The cancel at 7.5 s gives back the Fibre of the two not
    // made, 2 x 3 = 6, and 27 + 6 = 33.
    EXPECT_EQ(Slots(cancelled, "Inventory"), json({{"Fibre", 33}, {"Rope", 1}}));
    EXPECT_EQ(cancelled["crafting"]["queue"].size(), 1u);

    // Cloth moves up when Rope is cancelled at 7.5 s and takes 3 s, so it is done at 10.5 s, just
    // before this run ends.
    const json done = Run("craft-10.6s", kCrafting, 10.6);
    EXPECT_EQ(Slots(done, "Inventory"), json({{"Cloth", 1}, {"Fibre", 33}, {"Rope", 1}}));
    EXPECT_TRUE(done["crafting"]["queue"].empty());
    // The text keeps slot order, so Rope comes before Cloth here, while the JSON objects above
    // sort their keys by name.
    EXPECT_EQ(done["player"]["item_texts"]["Inventory"].get<std::string>().substr(0, 9), "2,9,3,-1,")
        << "Fibre, Rope and Cloth by their ids";
}

TEST_F(HeadlessRun, SavedItemTextsLoadIntoTheCollectionsAndBadItemLinesAreOnlyLogged) {
    const json state = Run("itemtext",
                           "0.5 ui PlayAlone\n3.5 itemtext Hotbar 0,|5,|-1,\n"
                           "3.5 itemtext Equipment 36,|1,|100,\n3.6 give Nothing Such 2\n3.6 tab Nowhere\n"
                           "3.6 itemtext Pocket 0,|1,|-1,\n3.6 craftcancel 3\n",
                           4.0);
    EXPECT_EQ(Slots(state, "Hotbar"), json({{"Wood", 5}}));
    EXPECT_EQ(Slots(state, "Head"), json({{"Iron Helmet", 1}}));
    EXPECT_EQ(state["player"]["defense"], 15);
    for (const char* line :
         {"line 4 skipped: no item named 'Nothing Such'", "line 5 skipped: no crafting tab named 'Nowhere'",
          "line 6 skipped: itemtext needs Inventory, Hotbar or Equipment",
          "line 7 skipped: the crafting queue has no entry 3"})
        EXPECT_TRUE(Logged(state, std::string("[Script] - ") + line)) << line;
}

TEST_F(HeadlessRun, PausingAloneStopsTimeSoundAndTheHeldStickAndTheMenuButtonEndsInTheMainMenu) {
    const std::string walk = std::string(kIntoTheMap) + "4 axis Vertical 1\n5 ui Pause\n";
    const json atPause = Run("at-pause", walk, 5.05);
    const json paused = Run("paused", walk, 7.0);
    ASSERT_TRUE(paused.contains("pause")) << "the map has a pause menu";
    EXPECT_TRUE(paused["pause"]["paused"].get<bool>());
    EXPECT_EQ(paused["pause"]["time_scale"], 0.0);
    EXPECT_TRUE(paused["pause"]["audio_paused"].get<bool>());
    // At walking pace the 1.95 s between the two runs would be nearly 8 units, so the held stick
    // would show at once if time still ran.
    EXPECT_LT(Horizontal(atPause["player"]["position"], paused["player"]["position"]), 0.01f);

    // The click at 5.5 s falls inside the pause, so script time has to run on while the game's
    // time scale is 0.
    const json menu = Run("menu", walk + "5.5 ui ReturnToMenu\n", 7.0);
    EXPECT_EQ(menu["scene"], 0);
    EXPECT_FALSE(menu.contains("pause"));
}

// The README's armour example: a jacket and a helmet dragged onto the
// figure, a blow from the left, a digit typed, a worn axe dismantled.
TEST_F(HeadlessRun, WornArmourTakesItsShareOfAHitAndAWornAxeDismantlesExactly) {
    const std::string kArmour = ReadmeExample("Example: armour and a hit");
    ASSERT_NE(kArmour.find("DismantleButton"), std::string::npos) << "the README's example is gone";
    const json hit = Run("armour-hit", kArmour, 5.7);
    EXPECT_EQ(hit["player"]["defense"], 27);
    EXPECT_EQ(hit["hud"]["defense"], "27%");
    // 6.57 health lost fits a blow of 9 with 27 percent taken off: 9 x 0.73 = 6.57.
    EXPECT_NEAR(hit["player"]["health"].get<float>(), 93.43f, 0.05f);
    EXPECT_EQ(hit["player"]["collections"]["Torso"][0]["durability"], 119.0);
    EXPECT_EQ(hit["player"]["collections"]["Head"][0]["durability"], 199.0);
    EXPECT_FALSE(hit["hud"]["underwear"].get<bool>());
    int equips = 0;
    // Each comparison adds 0 or 1, which counts the clips whose name starts with "Equip "; one is
    // expected for the jacket and one for the helmet.
    for (const json& clip : hit["audio"]["played"]) equips += clip.get<std::string>().rfind("Equip ", 0) == 0;
    EXPECT_EQ(equips, 2);
    EXPECT_GT(hit["hud"]["blood"].get<float>(), 0.0f);
    EXPECT_NEAR(hit["hud"]["indicator"]["angle"].get<float>(), 90.0f, 2.0f) << "the hit came from the left";
    EXPECT_LT(hit["hud"]["indicator"]["offset"][0].get<float>(), -100.0f);

    const json done = Run("armour-dismantled", kArmour, 7.4);
    // Hotbar slots count from 0, so the key 3 picks slot 2.
    EXPECT_EQ(done["hud"]["hotbar"], 2) << "typed 3";
    EXPECT_EQ(Slots(done, "Inventory"), json({{"Iron Ingot", 2}, {"Wood", 1}}));
    EXPECT_EQ(done["hud"]["notices"], json::array({"<color=yellow>Iron Axe</color> has been dismantled"}));
    EXPECT_TRUE(done["hud"]["inspector"].is_null());
}

} // namespace
