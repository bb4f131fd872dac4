/*
 * Checks the crafting queue from order to finished item: payment, timing, capacity, cancelling,
 * refusal, lack of room and death. Orders enter through the inventory's CraftItem, which takes the
 * ingredients at once. The oldest order then runs as frames are stepped, while later ones wait.
 * Since ingredients leave the inventory before anything is made, many tests compare item counts
 * before and after to show that nothing is lost or paid back twice.
 */
#include "game/items/gui/CraftingQueue.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/game/items/gui/CraftingFixture.h"

namespace Emberwild::Testing {
namespace {

// Three Planks cost 6 Wood and 3 Stone, which leaves 4 of 10 and 2 of 5 before any frame has run.
// The time shown belongs to the current unit, so after 5 s it is back at 5s with one unit fewer,
// not counting down a total of 15 s.
TEST_F(CraftingTest, AnOrderTakesItsIngredientsAtOnceAndProducesOneUnitPerDuration) {
    Give("Wood", 10);
    Give("Stone", 5);
    ASSERT_TRUE(Order("Plank", 3));
    EXPECT_EQ(Count("Wood"), 4);
    EXPECT_EQ(Count("Stone"), 2);
    EXPECT_EQ(QueueTexts(), std::vector<std::string>{"Plank 5s (x3)"});
    EXPECT_EQ(Queue().Elements().front()->m_RemainedTime->text, "5s (x3)");
    Seconds(5.0);
    EXPECT_EQ(Count("Plank"), 1);
    EXPECT_EQ(QueueTexts(), std::vector<std::string>{"Plank 5s (x2)"});
    EXPECT_FLOAT_EQ(Queue().Elements().front()->Progress(), 0.0f);
    // 2.5 s is half of the second unit. The tolerance of 0.02 is 0.1 s of a 5 s unit, or two
    // frames of 0.05 s.
    Seconds(2.5);
    EXPECT_NEAR(Queue().Elements().front()->Progress(), 0.5f, 0.02f);
}

TEST_F(CraftingTest, CancellingRefundsTheUnitsNotMadeAndStartsTheNextOrder) {
    Give("Wood", 20);
    Give("Stone", 10);
    ASSERT_TRUE(Order("Plank", 3));
    ASSERT_TRUE(Order("Flash", 2));
    // 7 s completes the first Plank and leaves the second 2 s under way, so the cancel meets one
    // unit made, one begun and one untouched.
    Seconds(7.0);
    ASSERT_EQ(Count("Plank"), 1);
    // Flash was already paid for, so these counts include its cost and the differences below show
    // the Plank refund alone: 2 units of 2 Wood and 1 Stone.
    const int wood = Count("Wood"), stone = Count("Stone");
    Queue().Elements().front()->m_CancelButton->onClick.Invoke();
    EXPECT_EQ(Count("Wood") - wood, 4) << "two units not made, the one in progress included";
    EXPECT_EQ(Count("Stone") - stone, 2);
    EXPECT_EQ(Count("Plank"), 1) << "what was made stays";
    // Cancelling hands the turn to the next order, but its units are made when a frame runs.
    Frame();
    EXPECT_EQ(Count("Flash"), 2) << "the waiting order started and, of no duration, finished at once";
    EXPECT_TRUE(Queue().Elements().empty());
}

TEST_F(CraftingTest, ASecondCancelGivesNothingTwiceAndNothingIsMadeAfterTheRefund) {
    Give("Wood", 4);
    Give("Stone", 2);
    ASSERT_TRUE(Order("Plank", 2));
    // Stops 0.1 s short of the first Plank. The further second below passes the moment at which it
    // would have been made, so a timer that survived the cancel would show up as a Plank.
    Seconds(4.9);
    // The raw pointer is kept because the queue may no longer list the element after the first
    // cancel. It is used for the last time before the next frame runs.
    GUISystem::QueueElement* element = Queue().Elements().front();
    element->CancelCrafting();
    element->CancelCrafting();
    element->m_CancelButton->onClick.Invoke();
    Seconds(1.0);
    EXPECT_EQ(Count("Wood"), 4);
    EXPECT_EQ(Count("Stone"), 2);
    EXPECT_EQ(Count("Plank"), 0) << "nothing is produced after the refund";
}

TEST_F(CraftingTest, EightOrdersFillTheQueueAndANinthWaitsForOneToFinish) {
    Give("Stone", 20);
    // No frame runs between the orders, so none can finish and free a place while the queue is
    // being filled. Eight Pebbles cost 8 of the 20 Stone.
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(Order("Pebble", 1)) << i;
    EXPECT_FALSE(Order("Pebble", 1));
    EXPECT_EQ(Count("Stone"), 12) << "a refused order takes nothing";
    // One second finishes the first Pebble only, as orders run one after another. That frees one
    // place, and the new order brings the queue back to 8.
    Seconds(1.0);
    EXPECT_EQ(Count("Pebble"), 1);
    EXPECT_TRUE(Order("Pebble", 1));
    EXPECT_EQ(Queue().Elements().size(), 8u);
}

TEST_F(CraftingTest, OrdersAreMadeFirstInFirstOutAndTheNewestIsShownOnTop) {
    Give("Wood", 20);
    Give("Stone", 20);
    ASSERT_TRUE(Order("Plank", 1));
    ASSERT_TRUE(Order("Pebble", 1));
    ASSERT_TRUE(Order("Twine", 1));
    EXPECT_EQ(QueueTexts(), (std::vector<std::string>{"Plank 5s (x1)", "Pebble 1s (x1)", "Twine 1s (x1)"}));
    // Elements() and the display run in opposite directions: the newest order is last in the list
    // but the first child of the parent.
    const Engine::Transform* parent = Queue().m_QueueParent.Get();
    EXPECT_EQ(parent->GetChild(0)->gameObject().GetComponent<GUISystem::QueueElement>(), Queue().Elements().back());
    // Removes a waiting order from the middle. Plank must keep its place and its time, and Twine
    // must follow it directly: 5 s for Plank, then 1 s for Twine, with no Pebble between them.
    Queue().Elements()[1]->CancelCrafting();
    EXPECT_EQ(QueueTexts(), (std::vector<std::string>{"Plank 5s (x1)", "Twine 1s (x1)"})) << "the active one goes on";
    Seconds(5.0);
    EXPECT_EQ(Count("Plank"), 1);
    EXPECT_EQ(Count("Pebble"), 0);
    Seconds(1.0);
    EXPECT_EQ(Count("Twine"), 1);
}

TEST_F(CraftingTest, AnOrderPlacedInTheFrameTheLastOneIsCancelledStartsAtOnce) {
    Give("Wood", 10);
    ASSERT_TRUE(Order("Twine", 1));
    // No frame passes between the cancel and the next order, so the queue must count as idle at
    // once. If the cancelled element still held the turn, the new order would wait behind it.
    Queue().Elements().front()->CancelCrafting();
    ASSERT_TRUE(Order("Twine", 1));
    ASSERT_EQ(Queue().Elements().size(), 1u);
    EXPECT_TRUE(Queue().Elements().front()->IsCrafting());
    // One frame of 0.05 s more than Twine's duration of 1 s.
    Seconds(1.05);
    EXPECT_EQ(Count("Twine"), 1);
}

TEST_F(CraftingTest, ANoDurationRecipeMakesEveryUnitInTheFirstFrameWithProgressFull) {
    Give("Wood", 5);
    ASSERT_TRUE(Order("Flash", 5));
    // Engine::Ref turns false once its object is destroyed, so it can still be tested after the
    // frame, where a raw pointer would dangle.
    const Engine::Ref<GUISystem::QueueElement> element = Queue().Elements().front();
    Frame();
    EXPECT_EQ(Count("Flash"), 5);
    EXPECT_FALSE(element) << "removed at the end of that frame";
}

// One refused order with the end of the warning it must log. The field why becomes the gtest case
// name, so it must be unique and hold only letters, digits or underscores.
struct RefusedOrder {
    const char* why;
    const char* item; // null: no result
    int amount;
    const char* warning;
};

class RefusedOrders : public CraftingTest, public ::testing::WithParamInterface<RefusedOrder> {};

// The stock of 3 Wood and 20 Stone makes Wood the missing item in both shortage cases. Two Planks
// need 4 Wood. One Twine names 2 Wood twice: each row alone is covered by the 3 in stock, but
// their sum of 4 is not, so a row-by-row check would wrongly accept it.
TEST_P(RefusedOrders, AreRefusedWithAWarningAndTakeNothing) {
    Give("Wood", 3);
    Give("Stone", 20);
    Engine::LogCapture log;
    const RefusedOrder& c = GetParam();
    EXPECT_FALSE(inventory->CraftItem.Try(CraftData{c.item ? Item(c.item) : nullptr, c.amount}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, std::string("[CraftingQueue] - craft refused: ") + c.warning));
    EXPECT_EQ(Count("Wood"), 3);
    EXPECT_EQ(Count("Stone"), 20);
    EXPECT_TRUE(Queue().Elements().empty());
}

// The amounts 0 and 1000 lie just outside the accepted range. For 1000 Pebbles the 20 Stone would
// be too few as well, yet the warning about the amount is the one expected.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedOrders,
                         ::testing::Values(RefusedOrder{"NoResult", nullptr, 1, "no item to craft"},
                                           RefusedOrder{"NotCraftable", "Wood", 1, "'Wood' has no recipe"},
                                           RefusedOrder{"NoneOrdered", "Pebble", 0, "the amount 0 is outside 1..999"},
                                           RefusedOrder{"TooMany", "Pebble", 1000, "the amount 1000 is outside 1..999"},
                                           RefusedOrder{"ShortInOneRow", "Plank", 2, "not enough 'Wood'"},
                                           RefusedOrder{"ShortSummedOverRows", "Twine", 1, "not enough 'Wood'"}),
                         [](const auto& info) { return std::string(info.param.why); });

TEST_F(CraftingTest, AUnitThatDoesNotFitWaitsAtZeroSecondsUntilThereIsRoom) {
    // The order takes one Stone from full stacks, which empties no slot, and a Pebble cannot join
    // a stack. The finished unit therefore has nowhere to go, and it is not put into the empty
    // hotbar either.
    for (int slot = 0; slot < 24; ++slot) Put("Inventory", slot, "Stone", 20);
    ASSERT_TRUE(Order("Pebble", 1));
    Seconds(2.0);
    GUISystem::QueueElement* element = Queue().Elements().front();
    EXPECT_EQ(element->RemainedTimeText(), "0s (x1)");
    EXPECT_EQ(Count("Pebble"), 0);
    // Once a slot is free, a single frame must deliver the unit: its time has already run out and
    // does not start again.
    HolderOf("Inventory", 5).SetItem(nullptr);
    Frame();
    EXPECT_EQ(Count("Pebble"), 1);
    EXPECT_TRUE(Queue().Elements().empty());
}

TEST_F(CraftingTest, ARefundThatDoesNotFitGoesToTheHotbarThenIntoTheWorld) {
    Give("Wood", 20);
    Give("Stone", 20);
    ASSERT_TRUE(Order("Plank", 10)); // takes all: 20 wood, 10 stone
    // After the order the inventory holds 10 Stone and no Wood. Axes, which do not stack, close
    // the remaining slots, so returned Wood finds no place there while returned Stone can still
    // join its stack. The hotbar is closed the same way except for slot 5, which has room for 5
    // more Wood.
    for (int slot = 0; slot < 24; ++slot)
        if (!HolderOf("Inventory", slot).HasItem()) Put("Inventory", slot, "Axe", 1);
    for (int slot = 0; slot < 5; ++slot) Put("Hotbar", slot, "Axe", 1);
    Put("Hotbar", 5, "Wood", 15);
    Engine::LogCapture log;
    Queue().Elements().front()->CancelCrafting();
    EXPECT_EQ(Count("Stone"), 20) << "stone tops up its own stack in the inventory";
    EXPECT_EQ(Stack("Hotbar", 5), 20) << "5 of the 20 wood fit the hotbar";
    // Of the 20 Wood returned, 5 raise the hotbar stack from 15 to 20 and the other 15 must arrive
    // as one pickup, not one per unit.
    const auto drops = Engine::GameObject::FindObjectsOfType<RecordingPickup>();
    ASSERT_EQ(drops.size(), 1u) << "the rest went into the world";
    EXPECT_EQ(drops.front()->itemToAdd->Name(), "Wood");
    EXPECT_EQ(drops.front()->itemToAdd->CurrentInStack(), 15);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(CraftingTest, TheLocalPlayersDeathClearsTheQueueWithoutRefundAndCancelAllRefundsEverything) {
    Give("Wood", 20);
    Give("Stone", 10);
    ASSERT_TRUE(Order("Plank", 2));
    ASSERT_TRUE(Order("Twine", 1));
    // Both orders are still queued: Plank holds 4 Wood and 2 Stone, Twine 4 Wood. The counts must
    // return to the full 20 and 10.
    Queue().CancelAll();
    EXPECT_EQ(Count("Wood"), 20);
    EXPECT_EQ(Count("Stone"), 10);
    EXPECT_TRUE(Queue().Elements().empty());

    ASSERT_TRUE(Order("Plank", 2));
    ASSERT_TRUE(Order("Twine", 1));
    // The 12 Wood and 8 Stone that were not spent are expected to be gone too, so a count of zero
    // covers both the emptied inventory and the missing refund.
    hub->Death.Send();
    EXPECT_TRUE(Queue().Elements().empty());
    EXPECT_EQ(Count("Wood") + Count("Stone"), 0) << "the ingredients went with the inventory, not back into it";
    // Passes the 5 s at which the first Plank would have been finished.
    Seconds(6.0);
    EXPECT_EQ(Count("Plank") + Count("Twine"), 0) << "nothing is made after death";
}

} // namespace
} // namespace Emberwild::Testing
