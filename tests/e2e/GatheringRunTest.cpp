// Gathering, the clock, lamps and sleep, played headless from the menu.
#include <gtest/gtest.h>

#include <vector>

#include "tests/e2e/GatheringRun.h"

namespace {

using namespace Emberwild::Testing;

TEST_F(GatheringRun, AnAxeFellsATreeForItsWoodAndAPickaxeLeavesItWhole) {
    // The survey supplies positions and indices for the next run, which starts a new game and
    // relies on the same trees and rocks being there.
    const json survey = Run("gather-survey", kIntoTheMap, 4.0);
    const json tree = Nearest(survey, "Tree"), rock = Nearest(survey, "Rock");
    ASSERT_FALSE(tree.is_null());
    ASSERT_FALSE(rock.is_null());
    std::string script = kIntoTheMap;
    // Counting from 10 gives times 4.10 to 4.29, all with two decimals. Counting from 0 would put
    // the eleventh hit at 4.10, before the third at 4.2.
    for (int i = 0; i < 20; ++i) script += "4." + std::to_string(10 + i) + " toolhit " + At(tree) + " CutWood 10 1\n";
    // The axe strikes the rock once before the three pickaxe hits at 5.10 to 5.12, so any damage
    // from it would show in the rock's final health.
    script += "5.0 toolhit " + At(rock) + " CutWood 10 1\n";
    for (int i = 0; i < 3; ++i) script += "5." + std::to_string(10 + i) + " toolhit " + At(rock) + " BreakRocks 10 1\n";
    const json after = Run("gather-fell", script, 6.0);
    const int index = tree["index"].get<int>();
    EXPECT_EQ(after["world"]["felled"]["trees"], json::array({index}));
    // Some wood is required first, since the comparison below would also hold for 0 and 0. Fibre
    // has no such check, so a tree that yields none still passes.
    EXPECT_GT(Amount(after, "Wood"), 0);
    EXPECT_EQ(Amount(after, "Wood"), Gathered(after, "Wood"));
    EXPECT_EQ(Amount(after, "Fibre"), Gathered(after, "Fibre"));
    json hitRock;
    // Finds the same rock again by its index, which identifies it without relying on where the
    // player stands.
    for (const json& o : after["world"]["objects"])
        if (o["kind"] == "mineable" && o["name"] == "Rock" && o["index"] == rock["index"]) hitRock = o;
    ASSERT_FALSE(hitRock.is_null());
    EXPECT_FLOAT_EQ(hitRock["health"].get<float>(), 85.0f) << "three pickaxe hits; the axe did nothing";
}

TEST_F(GatheringRun, APickupGoesIntoTheInventoryUnlessItIsFull) {
    // The stones appear at height 16 and are looked at 1.5 s later at 14.3, after they have had
    // time to drop. This run picks them up with the button, the next with a direct interact
    // command.
    const json picked = Run("pickup",
                            std::string(kIntoTheMap) + "4.0 pickup Stone 5 -130 16 72\n"
                                                       "5.5 lookat -130 14.3 72\n"
                                                       "6.0 button Interact down\n6.1 button Interact up\n",
                            7.0);
    EXPECT_EQ(Amount(picked, "Stone"), 5);
    EXPECT_TRUE(Noticed(picked, "Picked up <color=yellow>Stone</color> x 5"));

    // The ore is given half a second before the stones appear, so no slot is left for them.
    const json full = Run("pickup-full",
                          std::string(kIntoTheMap) + "3.5 give Iron Ore 720\n"
                                                     "4.0 pickup Stone 5 -130 16 72\n"
                                                     "5.5 interact -130 14.5 72\n",
                          6.5);
    EXPECT_EQ(Amount(full, "Stone"), 0);
    EXPECT_TRUE(Noticed(full, "Inventory is full!"));
    bool stoneLies = false;
    // The amount must still be 5, so a pickup that took only part of the stack would fail.
    for (const json& o : full["world"]["objects"])
        stoneLies |= o["kind"] == "pickup" && o["name"] == "Stone" && o["amount"] == 5;
    EXPECT_TRUE(stoneLies) << "the stones stay in the world";
}

TEST_F(GatheringRun, DuskLightsTheLampAndTheClockResumesOnTheNextRun) {
    // A day of 24 hours lasts 900 s, so the 10 s from 4.0 to 14.0 advance the clock by about 0.27
    // hours, from 17.95 to 18.22.
    const std::string setUp = std::string(kIntoTheMap) + "3.0 spawn Placement/Lamp -128 14.4 72\n4.0 time 17.95\n";
    const json dusk = Run("dusk", setUp, 14.0);
    EXPECT_EQ(dusk["world"]["time_state"], "Night");
    ASSERT_FALSE(Find(dusk, "lamp").is_null());
    EXPECT_TRUE(Find(dusk, "lamp")["state"].get<bool>());
    EXPECT_EQ(Find(dusk, "lamp")["mode"], "Both");

    // The lamp is used at 14.0 s, the moment at which the run above found it lit, so this shows
    // that it can be switched off by hand at night.
    const json off = Run("dusk-off", setUp + "14.0 interact -128 15 72\n", 14.5);
    EXPECT_FALSE(Find(off, "lamp")["state"].get<bool>());

    const float saved = off["world"]["time"].get<float>();
    // Starts from the device folder the previous run left. The run needs a name of its own,
    // because Run deletes the folder of the name it is given, saved data included.
    const json again = Run("dusk-again", kIntoTheMap, 3.5, DataDir("dusk-off"));
    // Saving every 5 s can lose 5 / 900 * 24 = 0.13 hours, and 0.01 more is allowed on top.
    EXPECT_NEAR(again["world"]["time"].get<float>(), saved, 5.0f / 900.0f * 24.0f + 0.01f)
        << "at most one save interval behind";
}

TEST_F(GatheringRun, SleepingAtTenInTheEveningWakesJustAfterEightInThePlace) {
    const std::string setUp = std::string(kIntoTheMap) + "3.0 spawn Placement/Sleeping Bag -131 14.4 72 90\n"
                                                         "4.0 time 22\n"
                                                         "4.2 interact -131 14.5 72\n";
    // One script sampled twice: 0.3 s after lying down, and at 16.0 s, well after waking.
    const json asleep = Run("sleep-during", setUp, 4.5);
    const json& activities = asleep["player"]["activities"];
    EXPECT_NE(std::find(activities.begin(), activities.end(), "Sleep"), activities.end());
    const json awake = Run("sleep", setUp, 16.0);
    EXPECT_EQ(awake["world"]["time_state"], "Day");
    EXPECT_NEAR(awake["world"]["time"].get<float>(), 8.05f, 0.1f);
    EXPECT_TRUE(awake["player"]["activities"].empty());
    EXPECT_FLOAT_EQ(awake["player"]["health"].get<float>(), 100.0f);
    // The positions come from two runs of the same script, so this holds only if the player wakes
    // where they lay.
    EXPECT_LT(Horizontal(asleep["player"]["position"], awake["player"]["position"]), 0.01f);
    EXPECT_NEAR(awake["player"]["last_sleep_position"][1].get<float>(), 14.7f, 0.01f);
    EXPECT_TRUE(Find(awake, "sleeping_bag")["registered"].get<bool>());
}

// Every fenced block of the driver section that starts in the menu is a script.
std::vector<std::string> ReadmeScripts() {
    std::ifstream file(std::string(EMBERWILD_SOURCE_DIR) + "/README.md");
    std::vector<std::string> scripts;
    std::string line, block;
    bool inBlock = false;
    // A fence line flips `inBlock`. On a closing fence the collected text is kept if it starts in
    // the menu, and `block` is cleared at both fences so that text cannot leak into the next one.
    // A block that is never closed is dropped.
    while (std::getline(file, line)) {
        if (line.starts_with("```")) {
            if (inBlock && block.starts_with("0.5 ui PlayAlone")) scripts.push_back(block);
            inBlock = !inBlock;
            block.clear();
        } else if (inBlock) {
            block += line + "\n";
        }
    }
    return scripts;
}

TEST_F(GatheringRun, TheReadmeExamplesRunWithoutAScriptWarning) {
    const std::vector<std::string> scripts = ReadmeScripts();
    // If the README could not be opened the list would be empty and the loop would check nothing,
    // so a minimum is required.
    ASSERT_GE(scripts.size(), 2u);
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        // The index gives each example a folder of its own, which keeps the scripts and logs of
        // all of them after the test.
        const json state = Run("readme-" + std::to_string(i), scripts[i], 8.0);
        EXPECT_EQ(state["scene"], 1);
        for (const json& entry : state["log"])
            EXPECT_FALSE(entry["text"].get<std::string>().starts_with("[Script]")) << entry["text"];
    }
}

} // namespace
