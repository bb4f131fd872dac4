/*
 * Checks how items are spread over, counted in and taken from a list of holders that each carry
 * one stack. Tests lay out the start with Put, pass the whole list to a CollectionUtils function
 * and read the result holder by holder through Stack. The functions report the amount moved
 * through their last argument, so tests compare that number as well as the stacks.
 */
#include "game/items/CollectionUtils.h"

#include <gtest/gtest.h>

#include "tests/game/items/ItemFixtures.h"

namespace Emberwild {
namespace {

using Testing::MakeItem;

class CollectionUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i) holders.push_back(std::make_shared<ItemHolder>());
    }

    // Fills holder `index` with `count` of `item`.
    void Put(int index, const ItemDataPtr& item, int count) {
        int added = 0;
        // The count has to fit into the one holder, at most 20 for arrows, because nothing spills
        // over here and a partial add fails the next line.
        ASSERT_TRUE(holders[static_cast<std::size_t>(index)]->TryAddItem(item, count, added));
        ASSERT_EQ(added, count);
    }
    int Stack(int index) const {
        const auto& holder = holders[static_cast<std::size_t>(index)];
        // An empty holder reads as 0, which lets the expected stacks be written as plain numbers.
        return holder->HasItem() ? holder->CurrentItem()->CurrentInStack() : 0;
    }

    // The database is declared before the two items because their initialisers search it through
    // Find.
    ItemDatabase database{{ItemCategory("All", {MakeItem("Arrow", 20), MakeItem("Stone", 50), MakeItem("Axe")})}};
    ItemDataPtr arrow = Find("Arrow");
    ItemDataPtr stone = Find("Stone");
    CollectionUtils::HolderList holders;

private:
    ItemDataPtr Find(const std::string& name) const {
        ItemDataPtr item;
        database.FindItemByName(name, item);
        return item;
    }
};

TEST_F(CollectionUtilsTest, AddingFillsHoldersInCollectionOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> before; // holder, arrows
        int amount;
        std::vector<int> after;
        int added;
    };
    // In the third case 18 arrows leave room for 2, so the other 3 of the 5 go on to holder 1. In
    // the fourth just 5 places are left for 9 arrows, and the remaining 4 are not added.
    const std::vector<Case> cases{
        {"overflow spills into the next holder", {}, 30, {20, 10, 0, 0}, 30},
        {"an empty holder first is filled before a later stack", {{3, 12}}, 5, {5, 0, 0, 12}, 5},
        {"a partial stack first is topped up, then the next", {{0, 18}}, 5, {20, 3, 0, 0}, 5},
        {"partial add reports the part", {{0, 20}, {1, 20}, {2, 20}, {3, 15}}, 9, {20, 20, 20, 20}, 5},
        {"a full collection takes nothing", {{0, 20}, {1, 20}, {2, 20}, {3, 20}}, 1, {20, 20, 20, 20}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the same four holders, so the stacks of the previous case are cleared
        // first.
        for (auto& holder : holders) holder->SetItem(nullptr);
        for (auto [index, count] : c.before) Put(index, arrow, count);
        int added = -1;
        // Success means that at least one item went in: 5 of 9 still returns true, 0 of 1 returns
        // false. The count starts at -1 so that a reported 0 must have been written by the call.
        EXPECT_EQ(CollectionUtils::AddItem(arrow, c.amount, holders, added), c.added > 0);
        EXPECT_EQ(added, c.added);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Stack(i), c.after[static_cast<std::size_t>(i)]) << "holder " << i;
    }
}

TEST_F(CollectionUtilsTest, OtherItemsBlockAHolder) {
    Put(0, stone, 10);
    int added = 0;
    // Ten stones leave room in a stack of 50, but for stones alone, so the arrows pass over holder
    // 0.
    EXPECT_TRUE(CollectionUtils::AddItem(arrow, 5, holders, added));
    EXPECT_EQ(holders[0]->CurrentItem()->Name(), "Stone");
    EXPECT_EQ(Stack(0), 10);
    EXPECT_EQ(Stack(1), 5);
}

TEST_F(CollectionUtilsTest, RemovingTakesWhatIsStillMissingFromEachStack) {
    Put(0, arrow, 3);
    Put(1, stone, 8);
    Put(2, arrow, 10);
    int removed = 0;
    // Holder 0 gives its 3 arrows, which leaves 4 to find. The stones are passed over, and holder
    // 2 goes from 10 to 6.
    CollectionUtils::RemoveItems("Arrow", 7, holders, removed);
    EXPECT_EQ(removed, 7);
    EXPECT_FALSE(holders[0]->HasItem());
    EXPECT_EQ(Stack(1), 8);
    EXPECT_EQ(Stack(2), 6);

    CollectionUtils::RemoveItems("Arrow", 50, holders, removed);
    EXPECT_EQ(removed, 6) << "removing more than is present removes what there is";
    EXPECT_EQ(CollectionUtils::GetItemCount("Arrow", holders), 0);
    EXPECT_EQ(CollectionUtils::GetItemCount("Stone", holders), 8);
}

TEST_F(CollectionUtilsTest, TryRemoveItemEmptiesOnlyTheHolderOfThatObject) {
    Put(0, arrow, 4);
    Put(1, arrow, 20);
    Put(2, arrow, 4);
    // Holder 0 has an equal stack of 4 arrows, so a match by name and count would empty the wrong
    // one. The shared pointer keeps the item alive after its removal, so the second call asks for
    // an object that no holder has any more.
    auto target = holders[2]->CurrentItem();
    EXPECT_TRUE(CollectionUtils::TryRemoveItem(*target, holders));
    EXPECT_TRUE(holders[0]->HasItem());
    EXPECT_FALSE(holders[2]->HasItem());
    EXPECT_FALSE(CollectionUtils::TryRemoveItem(*target, holders));
}

} // namespace
} // namespace Emberwild
