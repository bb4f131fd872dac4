// Held items, played headless from the menu: selected in the hotbar, an axe
// fells a tree, an aimed pistol fires and a bow shot sticks in the tower.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/e2e/HeadlessRun.h"

namespace {

using namespace Emberwild::Testing;

// Adds a way to place the player before a tree whose position is read from an earlier run, and
// counting helpers for the calls and sounds a run reports.
class EquipRun : public HeadlessRun {
protected:
    // Returns a copy that outlives `state`, or null when no tree stands. The null test comes first
    // in the condition, so the first tree is taken before a position is read from the empty
    // `best`.
    static json NearestTree(const json& state) {
        const json& p = state["player"]["position"];
        json best;
        for (const json& o : state["world"]["objects"])
            if (o["kind"] == "mineable" && o["name"] == "Tree" &&
                (best.is_null() || Horizontal(o["position"], p) < Horizontal(best["position"], p)))
                best = o;
        return best;
    }
    // Matches the start of the text, so clips that share a name and differ in their ending are
    // counted together.
    static int Count(const json& list, const std::string& key, const std::string& prefix) {
        int n = 0;
        for (const json& e : list)
            if (e[key].get<std::string>().starts_with(prefix)) ++n;
        return n;
    }
    // Puts `item` in hand from the hotbar, `back` metres south of the tree
    // nearest the spawn, looking at its trunk; then `actions`.
    std::string FacingTheNearestTree(const std::string& item, float back, const std::string& actions, json& tree) {
        // A separate 4 s run finds the tree, and the script built here is then played in a new
        // run, which relies on the tree standing in the same place. `tree` is filled for the
        // caller, who must check it for null before using the script.
        tree = NearestTree(Run("survey", kIntoTheMap, 4.0));
        if (tree.is_null()) return {};
        const float x = tree["position"][0], y = tree["position"][1], z = tree["position"][2];
        std::ostringstream script;
        // The order matters: the item must be in the hotbar before its slot is selected, and the
        // player in place before the look is aimed. Setup ends at 4.3 s, so `actions` should start
        // later.
        script << kIntoTheMap << "4.0 give " << item
               << " 1 Hotbar\n4.1 hotbar 2\n" // the slot after the starter kit's two tools
               << "4.2 teleport " << x << " ground " << z - back << "\n"
               << "4.3 lookat " << x << ' ' << y + 1.6f << ' ' << z << "\n"
               << actions;
        return script.str();
    }
};

TEST_F(EquipRun, AHeldAxeSwungAtATreeFellsItAndWearsOncePerChop) {
    json tree;
    const std::string script =
        FacingTheNearestTree("Stone Axe", 0.8f, "5.5 button Attack down\n20 button Attack up\n", tree);
    ASSERT_FALSE(tree.is_null());
    const json after = Run("equip-fell", script, 21.0);
    // An array of one index demands that this tree fell and no other.
    EXPECT_EQ(after["world"]["felled"]["trees"], json::array({tree["index"]}));
    const json& fp = after["player"]["fp"];
    EXPECT_EQ(fp["object"], "Stone Axe");
    EXPECT_TRUE(fp["drawn"].get<bool>());
    EXPECT_FLOAT_EQ(fp["world_fov"].get<float>(), 65.0f);
    EXPECT_EQ(after["player"]["weapon"]["id"], 0);
    // The number of chops is not fixed in advance. It is read from the calls sent and then has to
    // agree with the sounds heard and the wear on the axe.
    const int chops = Count(after["net"]["sent"], "method", "ChopFxRPC");
    EXPECT_GT(chops, 5);
    EXPECT_EQ(Count(after["sounds"], "clip", "Wood Chop"), chops) << "each chop is heard where it landed";
    float durability = -1.0f;
    for (const json& slot : after["player"]["collections"]["Hotbar"])
        if (slot["item"] == "Stone Axe") durability = slot["durability"];
    // The axe starts at 60 and loses one per chop, so 10 chops would leave 50. The -1 above
    // remains when the axe is not in the hotbar.
    EXPECT_FLOAT_EQ(durability, 60.0f - static_cast<float>(chops));
}

TEST_F(EquipRun, AnAimedPistolHeldTwoSecondsFiresOnceNarrowsTheViewAndIsHeard) {
    json tree;
    // Aim goes down a second before the trigger and is not released, so the view is still narrowed
    // at the end. The trigger is held for 2 s, and a single fire call shows that holding it does
    // not repeat the shot.
    const std::string script = FacingTheNearestTree(
        "Pistol", 6.0f, "5.5 button Aim down\n6.5 button Attack down\n8.5 button Attack up\n", tree);
    ASSERT_FALSE(tree.is_null());
    const json after = Run("pistol-fire", script, 9.0);
    EXPECT_EQ(Count(after["net"]["sent"], "method", "FireAnimRPC"), 1);
    EXPECT_EQ(Count(after["net"]["sent"], "method", "BulletFxRPC"), 1) << "the tree was hit";
    int decals = 0;
    for (const json& o : after["world"]["objects"])
        if (o["kind"] == "decal") ++decals;
    EXPECT_EQ(decals, 1);
    EXPECT_FLOAT_EQ(after["player"]["fp"]["world_fov"].get<float>(), 45.0f);
    // Slots count from zero: the starter tools fill 0 and 1, and the pistol lies in 2, the same
    // number the script gives to `hotbar`.
    EXPECT_EQ(after["player"]["collections"]["Hotbar"][2]["durability"], 199.0f);
    ASSERT_FALSE(after["world"]["gunshot"].is_null());
    EXPECT_EQ(after["world"]["gunshot"]["shooter"], "Player");
}

// A stone axe from the hotbar, a metre from the tower's south wall and facing it.
constexpr const char* kAxeAtTheTower =
    "4.0 give Stone Axe 1 Hotbar\n4.1 hotbar 2\n4.2 teleport -144 ground 73\n4.3 look 0 180\n";

TEST_F(EquipRun, AnAxeHeldASecondAgainstTheWallSwingsTwiceAndItsLastUseTakesItAway) {
    // Attack is held from 5.5 to 6.5 s, and the run goes on for another second before the state is
    // read. Two swings at the wall wear the axe from 60 to 58, so stone costs it as much as wood.
    const json after = Run(
        "axe-wall", std::string(kIntoTheMap) + kAxeAtTheTower + "5.5 button Attack down\n6.5 button Attack up\n", 7.5);
    EXPECT_EQ(Count(after["sounds"], "clip", "Stone Chop"), 2) << "two swings, both at the wall";
    EXPECT_EQ(after["player"]["collections"]["Hotbar"][2]["durability"], 58.0f);

    // Durability is set to 1 before the swing, and a press of 0.1 s gives one swing, which uses up
    // the last point.
    const json last = Run("axe-last",
                          std::string(kIntoTheMap) + kAxeAtTheTower +
                              "4.4 durability Hotbar 2 1\n5.5 button Attack down\n5.6 button Attack up\n",
                          7.0);
    EXPECT_EQ(Count(last["sounds"], "clip", "Stone Chop"), 1);
    // An empty hand shows both as no held item and as weapon id -1, where the axe in hand has id
    // 0.
    EXPECT_TRUE(last["player"]["held"].is_null());
    EXPECT_EQ(last["player"]["weapon"]["id"], -1);
}

// The bow held from the hotbar, 8 m south of the tower's south wall and facing it.
constexpr const char* kBowAtTheTower =
    "4.0 give Bow 1 Hotbar\n4.1 hotbar 2\n4.2 teleport -144 ground 80\n4.3 look 0 180\n";

TEST_F(EquipRun, ABowShotAtTheTowerSticksInItsWallAndEndsTheAim) {
    const std::string script = std::string(kIntoTheMap) + kBowAtTheTower +
                               // Aim starts once attack joins the held aim; the next press shoots.
                               "5.5 button Aim down\n6.0 button Attack down\n6.1 button Attack up\n"
                               "7.0 button Attack down\n7.1 button Attack up\n7.2 button Aim up\n";
    const json after = Run("bow-shot", script, 8.5);
    // Stays null until a projectile is found. If there were several the last would be kept, so it
    // is the single fire call checked at the end that limits the shots to one.
    json arrow;
    for (const json& o : after["world"]["objects"])
        if (o["kind"] == "projectile") arrow = o;
    ASSERT_FALSE(arrow.is_null()) << "one arrow left the bow";
    EXPECT_EQ(arrow["name"], "Arrow");
    EXPECT_EQ(arrow["state"], "stuck");
    EXPECT_EQ(arrow["parent"], "TowerWalls");
    // The player stands at z 80, 8 m from the wall's face at 72.
    EXPECT_NEAR(arrow["position"][2].get<float>(), 72.0f, 0.5f) << "in the wall's south face";
    EXPECT_EQ(after["player"]["collections"]["Hotbar"][2]["durability"], 79.0f);
    EXPECT_FALSE(after["player"]["weapon"]["aim"].get<bool>());
    // Attack is pressed twice but fires once: the first press only started the aim.
    EXPECT_EQ(Count(after["net"]["sent"], "method", "FireAnimRPC"), 1);
}

TEST_F(EquipRun, AnAimedBowKeepsTheViewAndSlowsTheWalk) {
    // Yaw 0 replaces the 180 of the shared setup, so the walk leads away from the tower and no
    // wall brakes it. Attack is pressed once and not released, which starts the aim without a
    // second press to shoot.
    const std::string script = std::string(kIntoTheMap) + kBowAtTheTower +
                               "4.3 look 0 0\n5.5 button Aim down\n6.0 button Attack down\n6.0 axis Vertical 1\n";
    const json after = Run("bow-aim", script, 7.5);
    // The same 65 as with the axe, where the aimed pistol narrows it to 45.
    EXPECT_FLOAT_EQ(after["player"]["fp"]["world_fov"].get<float>(), 65.0f);
    EXPECT_EQ(after["player"]["fp"]["state"], "Aim");
    EXPECT_TRUE(after["player"]["weapon"]["aim"].get<bool>());
    const json& v = after["player"]["velocity"];
    // Speed over the ground from x and z alone: 2.4, against the 4 units a second of a plain walk.
    EXPECT_NEAR(std::hypot(v[0].get<float>(), v[2].get<float>()), 2.4f, 0.05f);
}

} // namespace
