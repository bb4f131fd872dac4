/*
 * Checks a holder for one item stack: adding, removing, and telling others about changes. Changes
 * reach the outside by two routes, the Updated event, which the fixture counts, and the slot view,
 * which a counting stub stands in for. The database in the fixture offers an Arrow that stacks to
 * 20 and an Axe that does not stack and has a durability, so both kinds of limit can be tried on
 * the same holder.
 */
#include "game/items/ItemHolder.h"

#include <gtest/gtest.h>

#include "tests/game/items/ItemFixtures.h"

namespace Emberwild {
namespace {

using Testing::Durability;
using Testing::MakeItem;

struct CountingSlot : SlotView {
    int refreshes = 0;
    void RefreshFromHolder() override { ++refreshes; }
};

class ItemHolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The listener captures the fixture, which owns the holder. It also checks that the event
        // passes the holder that changed.
        holder.Updated.AddListener([this](ItemHolder& h) {
            EXPECT_EQ(&h, &holder);
            ++updates;
        });
    }
    ItemDatabase database{{ItemCategory("All", {MakeItem("Arrow", 20), MakeItem("Axe", 1, {Durability(60, 60)})})}};
    ItemDataPtr Find(const std::string& name) const {
        ItemDataPtr item;
        database.FindItemByName(name, item);
        return item;
    }
    ItemHolder holder;
    int updates = 0;
};

TEST_F(ItemHolderTest, AmountsBelowOneAddNothingAndLeaveNoEmptyItem) {
    for (int amount : {0, -5}) {
        // Starts at 7 so that the check for 0 proves the call resets it even when it refuses to
        // add.
        int added = 7;
        EXPECT_FALSE(holder.TryAddItem(Find("Arrow"), amount, added));
        EXPECT_EQ(added, 0);
        EXPECT_FALSE(holder.HasItem());
    }
    int added = 0;
    EXPECT_FALSE(holder.TryAddItem(nullptr, 3, added));
    EXPECT_FALSE(holder.HasItem());
}

TEST_F(ItemHolderTest, IncomingPropertiesAreDroppedWhenJoiningAStack) {
    ItemProperty::ValueList worn{Durability(5, 60)};
    int added = 0;
    auto axe = Find("Axe");
    // The holder is empty, so the given values replace the definition's 60 of 60 and the axe
    // starts at 5.
    ASSERT_TRUE(holder.TryAddItem(axe, 1, added, &worn));
    EXPECT_EQ(holder.CurrentItem()->GetPropertyValue("Durability")->Float().Current(), 5);
    EXPECT_FALSE(holder.TryAddItem(Find("Arrow"), 1, added)) << "another id never joins";
    EXPECT_FALSE(holder.TryAddItem(axe, 1, added)) << "stack size 1 is full";
    EXPECT_EQ(added, 0);
}

TEST_F(ItemHolderTest, StackAndPropertyChangesOfTheHeldItemReSendUpdated) {
    int added = 0;
    holder.TryAddItem(Find("Axe"), 1, added);
    // Kept past the removal further down, so the item can still be changed once the holder has let
    // go of it.
    auto item = holder.CurrentItem();
    updates = 0;
    // Writes the amount the stack already has, yet it still counts as a change. Together with the
    // property write it makes the two updates expected.
    item->SetCurrentInStack(1);
    item->GetPropertyValue("Durability")->SetValue(ItemProperty::Type::Float, ItemProperty::Float(59, 60), true);
    EXPECT_EQ(updates, 2);

    holder.SetItem(nullptr);
    // Cleared after the removal, because SetItem sends Updated itself.
    updates = 0;
    item->SetCurrentInStack(1);
    EXPECT_EQ(updates, 0) << "a removed item no longer reaches the holder";
}

TEST_F(ItemHolderTest, RemoveFromStackTakesPartOrAll) {
    int added = 0, removed = 0;
    holder.TryAddItem(Find("Arrow"), 10, added);
    holder.RemoveFromStack(4, removed);
    EXPECT_EQ(removed, 4);
    EXPECT_EQ(holder.CurrentItem()->CurrentInStack(), 6);
    // A negative amount removes nothing and must not grow the stack: 6 stays 6.
    holder.RemoveFromStack(-2, removed);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(holder.CurrentItem()->CurrentInStack(), 6);
    // Taking the last 6 empties the holder; no item with a stack of 0 is left behind.
    holder.RemoveFromStack(6, removed);
    EXPECT_EQ(removed, 6);
    EXPECT_FALSE(holder.HasItem());
    holder.RemoveFromStack(1, removed);
    EXPECT_EQ(removed, 0);
}

TEST_F(ItemHolderTest, NetworkExchangeRedrawsTheSlotWithoutUpdated) {
    auto slot = std::make_shared<CountingSlot>();
    holder.SetSlot(slot);
    // This route redraws the slot and leaves Updated silent, whereas SetItem below does send it.
    // Code that listens to Updated therefore does not hear of items set this way.
    holder.SetItemRPC(std::make_shared<SavableItem>(Find("Arrow"), 5));
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(slot->refreshes, 1);
    holder.SetItem(nullptr);
    EXPECT_EQ(updates, 1);
    slot.reset();
    holder.SetItemRPC(std::make_shared<SavableItem>(Find("Arrow"), 5)); // a closed screen is no longer redrawn
    EXPECT_EQ(holder.CurrentItem()->CurrentInStack(), 5);
}

} // namespace
} // namespace Emberwild
