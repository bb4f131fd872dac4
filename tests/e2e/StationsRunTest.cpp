// Campfire, furnace, anvil and a crate, used from the menu as a player would.
#include <gtest/gtest.h>

#include "tests/e2e/HeadlessRun.h"

namespace {

using namespace Emberwild::Testing;

// A campfire, a furnace and an anvil placed beside the spawn, used one after
// the other; the crate 6 m ahead of the spawn opened; the furnace opened again
// by the real ray. Snapshots catch the moments in between.
constexpr const char* kStations = R"(0.5 ui PlayAlone
3.5 teleport -130 ground 70
3.6 spawn Placement/Campfire -130 14.44 72
3.6 spawn Placement/Furnace -126 14.44 72
3.6 spawn Placement/Anvil -134 14.44 72
3.8 give Raw Meat 2
3.8 give Wood 1
4.0 interact -130 14.44 72
4.2 drag Inventory 0 CampfireInput 0
4.3 drag Inventory 1 CampfireFuel 0
4.5 button Inventory down
4.6 button Inventory up
4.8 give Charcoal 1
4.8 give Iron Ore 1
5.0 interact -126 14.44 72
5.2 drag Inventory 0 FurnaceFuel 0
5.3 drag Inventory 1 FurnaceInput 0
5.5 button Inventory down
5.6 button Inventory up
5.8 give Stone Pickaxe 1
5.8 give Wood 5
5.8 give Stone 5
5.8 give Rope 1
5.9 durability Inventory 0 30
6.0 interact -134 14.44 72
6.2 drag Inventory 0 AnvilInput 0
6.3 snapshot bill
6.4 ui RepairButton
9.6 snapshot repaired
9.8 button Inventory down
9.9 button Inventory up
10.0 interact -132 14.44 76
12.0 snapshot lid-open
12.1 button Inventory down
12.2 button Inventory up
14.5 snapshot lid-closed
14.6 teleport -126 ground 70.4
14.7 look 25 0
15.5 button Interact down
15.6 button Interact up
15.7 snapshot ray
15.8 button Inventory down
15.9 button Inventory up
16.0 rpc Furnace UsedRPC 2 b:true
16.2 interact -126 14.44 72
16.3 snapshot used
)";

// Gives a copy of the first world object with this name. Without a match the nullptr becomes a
// null json, which is why the campfire, the furnace and the bill are checked with is_null() before
// their fields are read.
json Station(const json& state, const std::string& name) {
    for (const json& object : state["world"]["objects"])
        if (object["name"] == name) return object;
    return nullptr;
}

// Matches on x and z only, ignoring height, and gives the first container in the array that lies
// under 0.5 m from the point, or a null json.
json NearestCrate(const json& state, float x, float z) {
    for (const json& object : state["world"]["objects"])
        if (object["kind"] == "container" &&
            std::hypot(object["position"][0].get<float>() - x, object["position"][2].get<float>() - z) < 0.5f)
            return object;
    return nullptr;
}

class StationsRun : public HeadlessRun {
protected:
    // Reads a snapshot the script wrote in mid-run, so Run must have finished first. A file that
    // cannot be opened gives a null json instead of a parse exception.
    static json Snapshot(const std::string& run, const std::string& label) {
        std::ifstream file(RunDir(run) / ("state.json." + label + ".json"));
        return file.good() ? json::parse(file) : json{};
    }
};

TEST_F(StationsRun, StationsCookSmeltRepairAndOpenAsAPlayerUsesThem) {
    const json end = Run("stations", kStations, 30.5);
    for (const json& line : end["log"])
        if (line["text"] != kOfflineWarning) {
            EXPECT_NE(line["level"], "Warning") << line["text"];
        }

    const json fire = Station(end, "Campfire");
    ASSERT_FALSE(fire.is_null());
    // Two Raw Meat went in with a single Wood: one is cooked and one is left. The fire is out and
    // its fuel slot empty, while the second piece waits in the input with burn_time near 5.
    // Comparing the whole array also catches an extra output slot.
    EXPECT_EQ(fire["output"], json::parse(R"([{"slot": 0, "item": "Cooked Meat", "amount": 1, "durability": null}])"));
    EXPECT_EQ(fire["input"]["item"], "Raw Meat");
    EXPECT_EQ(fire["input"]["amount"], 1);
    EXPECT_NEAR(fire["input"]["burn_time"].get<float>(), 5.0f, 0.3f);
    EXPECT_TRUE(fire["fuel"].is_null());
    EXPECT_FALSE(fire["burning"].get<bool>());

    const json furnace = Station(end, "Furnace");
    ASSERT_FALSE(furnace.is_null());
    ASSERT_EQ(furnace["output"].size(), 1u);
    EXPECT_EQ(furnace["output"][0]["item"], "Iron Ingot");
    EXPECT_EQ(furnace["fuel"]["item"], "Charcoal");
    EXPECT_NEAR(furnace["fuel"]["fuel_time"].get<float>(), 20.0f, 0.3f);

    // Taken at 6.3, after the pickaxe goes in at 6.2 and before the repair button at 6.4, so
    // nothing is paid yet and "has" shows the full 5, 5 and 1.
    const json bill = Station(Snapshot("stations", "bill"), "Anvil");
    ASSERT_FALSE(bill.is_null());
    EXPECT_TRUE(bill["ready"].get<bool>());
    EXPECT_EQ(bill["bill"], json::parse(R"([{"item": "Wood", "needs": 2, "has": 5}, {"item": "Stone", "needs": 3,
        "has": 5}, {"item": "Rope", "needs": 1, "has": 1}])"));
    const json repaired = Snapshot("stations", "repaired");
    const json anvil = Station(repaired, "Anvil");
    EXPECT_TRUE(anvil["input"].is_null());
    EXPECT_EQ(anvil["result"]["durability"], 60.0f) << "at full durability 3.2 s after the button";
    // 5 Wood less 2 and 5 Stone less 3 leave 3 and 2; the one Rope is used up and has no entry
    // left.
    EXPECT_EQ(Slots(repaired, "Inventory"), json({{"Wood", 3}, {"Stone", 2}})) << "the bill is paid";

    const json open = Snapshot("stations", "lid-open");
    EXPECT_EQ(open["player"]["screen"], "Loot");
    // The crate is opened at 10.0 and closed at 12.1, so the snapshots at 12.0 and 14.5 give the
    // lid 2 s and 2.4 s to come to rest at 60 and 0.
    EXPECT_NEAR(NearestCrate(open, -132, 76)["lid"].get<float>(), 60.0f, 0.2f);
    EXPECT_NEAR(NearestCrate(Snapshot("stations", "lid-closed"), -132, 76)["lid"].get<float>(), 0.0f, 0.2f);
    EXPECT_EQ(NearestCrate(open, -132, 76)["items"][1]["item"], "Water Bottle");

    const json ray = Snapshot("stations", "ray");
    EXPECT_EQ(ray["player"]["screen"], "Furnace") << "opened by looking at it and pressing interact";
    EXPECT_TRUE(Station(ray, "Furnace")["used"].get<bool>());

    const json used = Snapshot("stations", "used");
    // The menu was closed at 15.8 and the rpc at 16.0 marks the furnace as used, so the interact
    // at 16.2 must leave the screen closed and add its notice last.
    EXPECT_EQ(used["player"]["screen"], "Closed") << "another player's lock refuses the open";
    EXPECT_EQ(used["notices"].back(), "Furnace is used by another player!");
}

} // namespace
