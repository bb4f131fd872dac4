// Held items, played headless from the menu: selected in the hotbar, an axe
// fells a tree and an aimed pistol fires.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/e2e/HeadlessRun.h"

namespace {

using namespace Emberwild::Testing;

class EquipRun : public HeadlessRun {
protected:
    static json NearestTree(const json& state) {
        const json& p = state["player"]["position"];
        json best;
        for (const json& o : state["world"]["objects"])
            if (o["kind"] == "mineable" && o["name"] == "Tree" &&
                (best.is_null() || Horizontal(o["position"], p) < Horizontal(best["position"], p)))
                best = o;
        return best;
    }
    static int Count(const json& list, const std::string& key, const std::string& prefix) {
        int n = 0;
        for (const json& e : list)
            if (e[key].get<std::string>().starts_with(prefix)) ++n;
        return n;
    }
    // Puts `item` in hand from the hotbar, `back` metres south of the tree
    // nearest the spawn, looking at its trunk; then `actions`.
    std::string FacingTheNearestTree(const std::string& item, float back, const std::string& actions, json& tree) {
        tree = NearestTree(Run("survey", kIntoTheMap, 4.0));
        if (tree.is_null()) return {};
        const float x = tree["position"][0], y = tree["position"][1], z = tree["position"][2];
        std::ostringstream script;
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
    EXPECT_EQ(after["world"]["felled"]["trees"], json::array({tree["index"]}));
    const json& fp = after["player"]["fp"];
    EXPECT_EQ(fp["object"], "Stone Axe");
    EXPECT_TRUE(fp["drawn"].get<bool>());
    EXPECT_FLOAT_EQ(fp["world_fov"].get<float>(), 65.0f);
    EXPECT_EQ(after["player"]["weapon"]["id"], 0);
    const int chops = Count(after["net"]["sent"], "method", "ChopFxRPC");
    EXPECT_GT(chops, 5);
    EXPECT_EQ(Count(after["sounds"], "clip", "Wood Chop"), chops) << "each chop is heard where it landed";
    float durability = -1.0f;
    for (const json& slot : after["player"]["collections"]["Hotbar"])
        if (slot["item"] == "Stone Axe") durability = slot["durability"];
    EXPECT_FLOAT_EQ(durability, 60.0f - static_cast<float>(chops));
}

TEST_F(EquipRun, AnAimedPistolHeldTwoSecondsFiresOnceNarrowsTheViewAndIsHeard) {
    json tree;
    const std::string script = FacingTheNearestTree(
        "Pistol", 6.0f, "5.5 button Aim down\n6.5 button Attack down\n8.5 button Attack up\n", tree);
    ASSERT_FALSE(tree.is_null());
    const json after = Run("pistol-fire", script, 9.0);
    EXPECT_EQ(Count(after["net"]["sent"], "method", "FireAnimRPC"), 1);
    EXPECT_EQ(Count(after["net"]["sent"], "method", "BulletFxRPC"), 1) << "the tree was hit";
    EXPECT_FLOAT_EQ(after["player"]["fp"]["world_fov"].get<float>(), 45.0f);
    EXPECT_EQ(after["player"]["collections"]["Hotbar"][2]["durability"], 199.0f);
    ASSERT_FALSE(after["world"]["gunshot"].is_null());
    EXPECT_EQ(after["world"]["gunshot"]["shooter"], "Player");
}

} // namespace
