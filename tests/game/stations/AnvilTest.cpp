/*
 * Drives a spawned anvil through its slots and its Repairing activity, and reads the outcome from
 * the result slot and the inventory counts. The anvil answers an item in its input slot with a
 * readiness flag and a bill of materials. A started repair then needs stepped frames to finish,
 * and the bill is taken at the end, not at the start. Tests therefore stock the inventory, fill
 * the input, start, step time and compare counts.
 */
#include "tests/game/stations/StationFixture.h"

namespace Emberwild::StationsTest {
namespace {

class Anvils : public StationFixture {
protected:
    // Spawning waits for SetUp because ASSERT macros cannot be used in a constructor, and a fatal
    // failure here makes gtest skip the test body.
    void SetUp() override {
        anvil = Spawn<Anvil>("Test/Anvil");
        ASSERT_NE(anvil, nullptr);
    }
    // Fills the slot first and then rewrites the durability of the item inside it, as current
    // value out of 60. The item must have a Durability property.
    void PutWorn(const std::string& name, float durability) {
        Put(*anvil->InputHolder, name, 1);
        anvil->InputHolder->CurrentItem()
            ->GetPropertyValue("Durability")
            ->SetValue(ItemProperty::Type::Float, ItemProperty::Float(durability, 60), true);
    }
    void Give(const std::string& name, int amount) {
        int added = 0;
        inventory->AddItemToCollection(name, amount, "Inventory", added);
    }
    Anvil* anvil = nullptr;
};

TEST(AnvilRounding, HalvesGoToTheEvenNeighbour) {
    const std::pair<float, int> cases[] = {{2.5f, 2}, {1.5f, 2}, {0.5f, 0}, {3.5f, 4}, {0.3f, 0}, {1.6f, 2}, {2.0f, 2}};
    for (const auto& [value, rounded] : cases) EXPECT_EQ(Anvil::RoundHalfToEven(value), rounded) << value;
}

TEST_F(Anvils, AHalfWornPickaxeBillsItsRecipeAndIsRepairedForIt) {
    Give("Wood", 5);
    Give("Stone", 5);
    Give("Rope", 1);
    PutWorn("Stone Pickaxe", 30);
    ASSERT_TRUE(anvil->InputItemReadyForRepair.Get());
    ASSERT_EQ(anvil->RequiredItems.size(), 3u);
    // Compared by index, so the order counts. Stone at 30 of 60: half of the 0.6 share of 5 is
    // 1.5, rounded to 2, plus 1 gives 3.
    const std::pair<const char*, int> bill[] = {{"Wood", 2}, {"Stone", 3}, {"Rope", 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(anvil->RequiredItems[i].Name, bill[i].first);
        EXPECT_EQ(anvil->RequiredItems[i].Needs, bill[i].second);
        EXPECT_TRUE(anvil->RequiredItems[i].HasEnough());
    }
    EXPECT_TRUE(anvil->Repairing.TryStart());
    Seconds(1.5);
    EXPECT_GT(anvil->RepairProgress.Get(), 0.4f);
    Seconds(1.7);
    EXPECT_FALSE(anvil->InputHolder->HasItem());
    ASSERT_TRUE(anvil->ResultHolder->HasItem());
    EXPECT_EQ(PropertyOf(*anvil->ResultHolder, "Durability"), 60.0f);
    EXPECT_FALSE(anvil->Repairing.Active());
    EXPECT_EQ(anvil->RepairProgress.Get(), 0.0f);
    EXPECT_EQ(inventory->GetItemCount("Wood"), 3);
    EXPECT_EQ(inventory->GetItemCount("Stone"), 2);
    EXPECT_EQ(inventory->GetItemCount("Rope"), 0);

    // A second repair would overwrite the result slot: refused until it is emptied.
    PutWorn("Stone Pickaxe", 59);
    // Stock is now 8 wood, 7 stone and 1 rope, enough for even the half-worn bill, so a shortage
    // cannot explain the refusal.
    Give("Wood", 5);
    Give("Stone", 5);
    Give("Rope", 1);
    EXPECT_FALSE(anvil->Repairing.TryStart());
}

TEST_F(Anvils, OnlyWornCraftableItemsWithDurabilityAreReady) {
    PutWorn("Stone Pickaxe", 60);
    EXPECT_FALSE(anvil->InputItemReadyForRepair.Get()) << "full durability";
    Put(*anvil->InputHolder, "Stone", 3);
    EXPECT_FALSE(anvil->InputItemReadyForRepair.Get()) << "no durability";
    PutWorn("Stone Pickaxe", 0);
    ASSERT_TRUE(anvil->InputItemReadyForRepair.Get());
    EXPECT_EQ(anvil->RequiredItems[1].Needs, 4) << "R(0.6 x 5) + 1 at zero durability";
    EXPECT_FALSE(anvil->RequiredItems[1].HasEnough());
    EXPECT_FALSE(anvil->Repairing.TryStart()) << "the bill is not covered";
}

TEST_F(Anvils, TakingTheItemOutStopsTheRepairAndItsProgress) {
    Give("Wood", 5);
    Give("Stone", 5);
    Give("Rope", 2);
    PutWorn("Stone Pickaxe", 0);
    ASSERT_TRUE(anvil->Repairing.TryStart());
    Seconds(1);
    EXPECT_GT(anvil->RepairProgress.Get(), 0.0f);
    anvil->InputHolder->SetItem(nullptr);
    EXPECT_FALSE(anvil->Repairing.Active());
    EXPECT_EQ(anvil->RepairProgress.Get(), 0.0f);
    // Longer than the 3.2 seconds in which the half-worn repair finished, so a repair still
    // running unseen would have time to show.
    Seconds(6);
    EXPECT_FALSE(anvil->ResultHolder->HasItem());
    EXPECT_EQ(inventory->GetItemCount("Stone"), 5) << "nothing paid";
}

TEST_F(Anvils, ForgedRepairCallsAreRefused) {
    Give("Wood", 5);
    Give("Stone", 5);
    Give("Rope", 1);
    PutWorn("Stone Pickaxe", 30);
    Forge(*anvil, "RepairFinishedRPC", {}, 4);
    EXPECT_EQ(inventory->GetItemCount("Stone"), 5) << "no bill without a repair of ours";
    ASSERT_TRUE(anvil->Repairing.TryStart());
    // Sent while a genuine repair runs: neither call may restart it, reset it or bill it again.
    // One bill of 3 stone leaves 2 of 5.
    Forge(*anvil, "RepairRPC", {}, 4);
    Forge(*anvil, "ProgressRPC", {0.0f}, 4);
    Seconds(3.2);
    EXPECT_TRUE(anvil->ResultHolder->HasItem());
    EXPECT_EQ(inventory->GetItemCount("Stone"), 2) << "paid once";
}

} // namespace
} // namespace Emberwild::StationsTest
