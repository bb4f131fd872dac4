/*
 * Checks how the saved texts of the inventory, hotbar and equipment are read into slots and
 * written out again. A text has three fields, each ended by "|": item ids, stack counts and saved
 * durability. Each field lists its slots in order with a comma after each entry, and -1 means
 * nothing there. Loading replaces what the collection held, so a test can put items in first to
 * see them go, and a text without its three fields is refused before it changes anything.
 */
#include "game/items/InventoryController.h"

#include <gtest/gtest.h>

#include "tests/game/items/gui/CraftingFixture.h"

// The saved texts read into the real screen's collections (ids of the
// crafting database: Wood 0, Stone 1, Plank 2, Axe 3, Helmet 7, Boots 8).
namespace Emberwild::Testing {
namespace {

class ItemTextTest : public CraftingTest {
protected:
    // The slot must hold an item with a "Durability" property, because neither is checked before
    // use.
    float DurabilityIn(const std::string& grid, int slot) {
        return HolderOf(grid, slot).CurrentItem()->GetPropertyValue("Durability")->Float().Current();
    }
};

TEST_F(ItemTextTest, AHotbarTextFillsItsSlotsAndEmptiesTheOthers) {
    Put("Hotbar", 3, "Stone", 4);
    // The text describes slot 0 alone: 5 of item 1. Slots beyond its end count as empty, so the
    // stone in slot 3 goes.
    inventory->SetItemsFromText("1,|5,|-1,", "Hotbar");
    EXPECT_EQ(NameIn("Hotbar", 0), "Stone");
    EXPECT_EQ(Stack("Hotbar", 0), 5);
    EXPECT_EQ(NameIn("Hotbar", 3), "");
}

TEST_F(ItemTextTest, AMalformedTextChangesNothingAndSaysSo) {
    Put("Inventory", 2, "Wood", 3);
    Engine::LogCapture log;
    // The durability field is absent. The wood put in first would vanish if the slots were emptied
    // before the text was checked.
    inventory->SetItemsFromText("1,|5,", "Inventory");
    EXPECT_EQ(Stack("Inventory", 2), 3);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "fewer than three fields"), 1);
}

TEST_F(ItemTextTest, StacksAreCutToTheStackSizeAndUnknownOrUnreadableIdsLeaveTheirSlotEmpty) {
    Engine::LogCapture log;
    // Read by columns: slot 0 asks for 50 stone and gets 20, slot 1 names the unknown id 99, slot
    // 2 has an id that is not a number, and slot 3 is an ordinary stack of 3 wood. A bad entry
    // costs its own slot and does not stop the ones after it.
    inventory->SetItemsFromText("1,99,x,0,|50,1,2,3,|-1,-1,-1,-1,", "Inventory");
    EXPECT_EQ(Stack("Inventory", 0), 20);
    EXPECT_EQ(NameIn("Inventory", 1), "");
    EXPECT_EQ(NameIn("Inventory", 2), "") << "not Wood, which is item 0";
    EXPECT_EQ(NameIn("Inventory", 3), "Wood");
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[InventoryController] - the saved text of 'Inventory'"), 2);
}

TEST_F(ItemTextTest, SavedWearIsRestoredWithinItsMaximumWhichStaysAsDefined) {
    // Three axes in slots 2 to 4 with saved wear of 35, 500 and -7. Against a maximum of 60 they
    // load as 35, 60 and 0.
    inventory->SetItemsFromText("-1,-1,3,3,3,|-1,-1,1,1,1,|-1,-1,35,500,-7,", "Inventory");
    EXPECT_FLOAT_EQ(DurabilityIn("Inventory", 2), 35);
    // Restoring 35 changes the current value; the maximum must not shrink to it, or the axe could
    // not be shown as worn.
    EXPECT_FLOAT_EQ(HolderOf("Inventory", 2).CurrentItem()->GetPropertyValue("Durability")->Float().Default(), 60);
    EXPECT_FLOAT_EQ(DurabilityIn("Inventory", 3), 60);
    EXPECT_FLOAT_EQ(DurabilityIn("Inventory", 4), 0);
    inventory->SetItemsFromText("3,|1,|-1,", "Hotbar");
    EXPECT_FLOAT_EQ(DurabilityIn("Hotbar", 0), 30) << "no saved wear: the definition's";
}

TEST_F(ItemTextTest, EquipmentSetsTheDefenseOfAllItWearsAndASecondLoadReplacesIt) {
    inventory->SetEquipFromText("7,8,|1,1,|-1,-1,");
    EXPECT_EQ(NameIn("Head", 0), "Helmet");
    EXPECT_EQ(NameIn("Feet", 0), "Boots");
    // The helmet gives 10 and the boots 15.
    EXPECT_EQ(hub->Defense.Get(), 25);
    inventory->SetEquipFromText("7,8,|1,1,|-1,-1,");
    EXPECT_EQ(hub->Defense.Get(), 25) << "not 50: the holders were emptied first";
    inventory->SetEquipFromText("-1,-1,|-1,-1,|-1,-1,");
    EXPECT_EQ(hub->Defense.Get(), 0);
    EXPECT_EQ(NameIn("Head", 0), "");
}

TEST_F(ItemTextTest, APieceItsPlaceDoesNotTakeGoesToTheInventory) {
    Engine::LogCapture log;
    // The first entry belongs to the head and the second to the feet, so this text offers each
    // place the other's piece. Both are refused, and neither adds to the defense.
    inventory->SetEquipFromText("8,7,|1,1,|-1,-1,");
    EXPECT_EQ(NameIn("Head", 0), "");
    EXPECT_EQ(Count("Boots") + Count("Helmet"), 2);
    EXPECT_EQ(hub->Defense.Get(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "[InventoryController] - 'Boots' is not worn on 'Head'; it went to the inventory"));
}

TEST_F(ItemTextTest, TheThreeTextsReadBackToTheSameCollections) {
    Put("Inventory", 0, "Wood", 12);
    Put("Inventory", 5, "Axe", 1);
    Put("Hotbar", 1, "Plank", 3);
    inventory->SetEquipFromText("7,|1,|-1,");
    const std::string items = inventory->GetItemDataText(), hotbar = inventory->GetHotbarDataText(),
                      equipment = inventory->GetEquipDataText();
    // The text loaded above had one entry, but the written one has an entry for both places, with
    // -1 for the bare feet.
    EXPECT_EQ(equipment, "7,-1,|1,-1,|-1,-1,");
    // The texts were taken before this clearing. The equipment needs no clearing of its own, since
    // loading it empties the holders first.
    for (const char* grid : {"Inventory", "Hotbar"}) inventory->RemoveItemsFromCollection(grid);
    inventory->SetItemsFromText(items, "Inventory");
    inventory->SetItemsFromText(hotbar, "Hotbar");
    inventory->SetEquipFromText(equipment);
    EXPECT_EQ(inventory->GetItemDataText(), items);
    EXPECT_EQ(inventory->GetHotbarDataText(), hotbar);
    EXPECT_EQ(Stack("Inventory", 0), 12);
    EXPECT_FLOAT_EQ(DurabilityIn("Inventory", 5), 30);
    EXPECT_EQ(hub->Defense.Get(), 10);
}

} // namespace
} // namespace Emberwild::Testing
