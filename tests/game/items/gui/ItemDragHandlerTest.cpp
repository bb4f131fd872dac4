/*
 * Plays out item drags on the inventory screen through simulated mouse, touch and key input, then
 * checks where each stack ends up. A test fills slots with Put, makes a gesture at slot centres
 * and reads the outcome from the slots, the drag handler or the pickups in the world. MouseDrag
 * and Click are complete gestures, while BeginMouseDrag leaves one running so that the inventory
 * can close or the player can die before the release. The split key is not released once pressed,
 * so it applies to each later gesture of the same test.
 */
#include "game/items/gui/ItemDragHandler.h"

#include "engine/core/LogCapture.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/gui/Window.h"
#include "tests/game/items/gui/ScreenFixture.h"

namespace Emberwild::Testing {
namespace {

// A release here hits no slot, so the handler treats the drop as one into the world.
const Engine::Vector2 kOutsideTheScreen{20, 700};

// The inventory is already open when a test body starts, since no drag begins while it is closed.
// Tests of the closed state close it themselves.
class ItemDragHandlerTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        OpenInventory();
    }
    GUISystem::ItemDragHandler& handler() { return *screen.DragHandler; }
    // Starts a mouse drag on a slot and leaves it running.
    void BeginMouseDrag(const std::string& grid, int index) {
        MouseDown(Center(grid, index));
        // The press alone is not yet a drag; this 20 px step is what makes it one. Tests that need
        // a running drag assert IsDragging afterwards.
        MouseTo(Center(grid, index) + Engine::Vector2{20, 0});
    }
    // Searches the whole scene on each call, so the count covers pickups left by earlier drops of
    // the same test as well.
    std::vector<RecordingPickup*> Pickups() { return Engine::GameObject::FindObjectsOfType<RecordingPickup>(); }
};

TEST_F(ItemDragHandlerTest, StackingFillsTheTargetAndSendsTheRestBackToTheInitialSlot) {
    Put("Inventory", 0, "Wood", 10);
    Put("Inventory", 5, "Wood", 15);
    MouseDrag(Center("Inventory", 0), Center("Inventory", 5));
    // The stack size is 20: 15 + 10 makes 25, so the target takes 5 and the other 5 return to slot
    // 0.
    EXPECT_EQ(Stack("Inventory", 5), 20);
    EXPECT_EQ(Stack("Inventory", 0), 5);
    EXPECT_FALSE(handler().IsDragging());
}

TEST_F(ItemDragHandlerTest, DifferentItemsSwapPlacesAcrossGrids) {
    Put("Inventory", 0, "Axe", 1);
    Put("Hotbar", 2, "Stone", 12);
    // Kept before the drag so that the check below compares the object itself. Comparing names
    // would also pass for a fresh axe that had lost its wear.
    SavableItemPtr axe = HolderOf("Inventory", 0).CurrentItem();
    MouseDrag(Center("Inventory", 0), Center("Hotbar", 2));
    EXPECT_EQ(HolderOf("Hotbar", 2).CurrentItem(), axe) << "the very item moves, with its wear";
    EXPECT_EQ(NameIn("Inventory", 0), "Stone");
    EXPECT_EQ(Stack("Inventory", 0), 12);
}

TEST_F(ItemDragHandlerTest, EquipmentSlotsTakeOnlyThePiecesWornThere) {
    struct Case {
        const char* item;
        const char* grid;
        bool accepted;
    };
    for (Case c : {Case{"Helmet", "Feet", false}, Case{"Helmet", "Head", true}, Case{"Boots", "Feet", true},
                   Case{"Wood", "Head", false}}) {
        SCOPED_TRACE(std::string(c.item) + " onto " + c.grid);
        // The target is emptied before each case and the source after it. Otherwise the helmet
        // accepted in the second case would still be on the head when the wood arrives in the
        // fourth, and the expected empty name would not hold.
        HolderOf(c.grid, 0).SetItem(nullptr);
        Put("Inventory", 3, c.item, 1);
        MouseDrag(Center("Inventory", 3), Center(c.grid, 0));
        EXPECT_EQ(NameIn(c.grid, 0), c.accepted ? c.item : "");
        EXPECT_EQ(NameIn("Inventory", 3), c.accepted ? "" : c.item);
        HolderOf("Inventory", 3).SetItem(nullptr);
    }
}

TEST_F(ItemDragHandlerTest, ASwapThatTheInitialSlotRefusesPutsTheDraggedItemBack) {
    Put("Head", 0, "Helmet", 1);
    Put("Inventory", 1, "Wood", 4);
    MouseDrag(Center("Head", 0), Center("Inventory", 1));
    // A swap has to suit both slots. The inventory slot could take the helmet, but the head would
    // have to take the wood, so neither item moves.
    EXPECT_EQ(NameIn("Head", 0), "Helmet") << "wood cannot go onto the head";
    EXPECT_EQ(Stack("Inventory", 1), 4);
}

TEST_F(ItemDragHandlerTest, OutOfTheScreenAnItemBecomesAPickupAndABuildingPieceComesBack) {
    Put("Inventory", 0, "Wood", 6);
    SavableItemPtr wood = HolderOf("Inventory", 0).CurrentItem();
    MouseDrag(Center("Inventory", 0), kOutsideTheScreen);
    // This has to be an ASSERT: with no pickup, the [0] below would read past the end of an empty
    // vector.
    ASSERT_EQ(Pickups().size(), 1u);
    EXPECT_EQ(Pickups()[0]->received.Stack, 6);
    EXPECT_EQ(Pickups()[0]->itemToAdd, wood);
    EXPECT_FALSE(HolderOf("Inventory", 0).HasItem());

    // Refused by the world, a piece goes back through its grid's slots in order: the first free one.
    Put("Inventory", 2, "Wall", 1);
    MouseDrag(Center("Inventory", 2), kOutsideTheScreen);
    // Slot 0 became free when the wood was dropped above, so the wall lands there and not in slot
    // 2, where its drag began.
    EXPECT_EQ(NameIn("Inventory", 0), "Wall");
    EXPECT_EQ(NameIn("Inventory", 2), "");
    // Still the one pickup from the wood; the wall has created none.
    EXPECT_EQ(Pickups().size(), 1u);
}

TEST_F(ItemDragHandlerTest, ADroppedSplitLeavesTheKeptHalfInTheSourceSlot) {
    Put("Inventory", 0, "Wood", 7);
    input.PressKey(Engine::KeyCode::LeftShift);
    MouseDrag(Center("Inventory", 0), kOutsideTheScreen);
    ASSERT_EQ(Pickups().size(), 1u);
    // 7 splits into 4 kept and 3 dragged, and the pickup receives just the dragged 3.
    EXPECT_EQ(Pickups()[0]->received.Stack, 3);
    EXPECT_EQ(Stack("Inventory", 0), 4);
}

TEST_F(ItemDragHandlerTest, TheSplitKeyKeepsTheLargerHalfAndDragsTheOther) {
    Put("Inventory", 0, "Wood", 7);
    input.PressKey(Engine::KeyCode::LeftShift);
    BeginMouseDrag("Inventory", 0);
    ASSERT_TRUE(handler().IsDragging());
    // The split happens when the drag begins, not at the drop: the slot already shows 4 while the
    // other 3 hang on the pointer.
    EXPECT_EQ(Stack("Inventory", 0), 4);
    EXPECT_EQ(handler().DraggedItem()->CurrentInStack(), 3);
    MouseUp(Center("Inventory", 9));
    EXPECT_EQ(Stack("Inventory", 9), 3);
    EXPECT_EQ(Stack("Inventory", 0), 4);
}

TEST_F(ItemDragHandlerTest, ASplitHalfDroppedOnAnotherItemGoesBackToItsGridInsteadOfSwapping) {
    Put("Inventory", 0, "Wood", 7);
    Put("Inventory", 4, "Stone", 2);
    input.PressKey(Engine::KeyCode::LeftShift);
    MouseDrag(Center("Inventory", 0), Center("Inventory", 4));
    // A swap would have to put the stone into slot 0, which still holds the 4 kept units. The 3
    // dragged ones go back to the grid instead and merge there: 4 + 3 = 7.
    EXPECT_EQ(Stack("Inventory", 0), 7) << "the half joins the kept half again";
    EXPECT_EQ(NameIn("Inventory", 4), "Stone");
}

TEST_F(ItemDragHandlerTest, AStackRemainderGoesThroughTheGridWhenTheInitialSlotStillHoldsTheKeptHalf) {
    Put("Inventory", 0, "Wood", 8);
    Put("Inventory", 6, "Wood", 19);
    input.PressKey(Engine::KeyCode::LeftShift);
    MouseDrag(Center("Inventory", 0), Center("Inventory", 6));
    // 8 splits into 4 and 4. The target has room for one unit, 19 + 1 = 20, which leaves 3 to send
    // back.
    EXPECT_EQ(Stack("Inventory", 6), 20);
    EXPECT_EQ(Stack("Inventory", 0), 7) << "4 kept plus the 3 that did not fit";
}

TEST_F(ItemDragHandlerTest, ASlotWithoutAHolderRefusesTheDropWithAnError) {
    Put("Inventory", 0, "Stone", 3);
    // The slot stays on the screen as a drop target but has nowhere to store an item, which is the
    // case the handler has to refuse.
    SlotOf("Inventory", 7).LinkWithHolder(nullptr);
    Engine::LogCapture log;
    MouseDrag(Center("Inventory", 0), Center("Inventory", 7));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "You tried to drop an item over a Slot which is not linked with any holder."));
    EXPECT_EQ(Stack("Inventory", 0), 3);
}

TEST_F(ItemDragHandlerTest, NoDragBeginsOnAnEmptySlotWithTheInventoryClosedOrWithTwoFingers) {
    BeginMouseDrag("Inventory", 0);
    EXPECT_FALSE(handler().IsDragging()) << "empty slot";
    // Ends the press, so that the next part starts with the button up.
    MouseUp(Center("Inventory", 0));

    // The slot is filled so that the closed inventory is the one thing left that can stop the
    // drag.
    Put("Hotbar", 0, "Stone", 5);
    CloseInventory();
    BeginMouseDrag("Hotbar", 0);
    EXPECT_FALSE(handler().IsDragging()) << "inventory closed";
    MouseUp(Center("Hotbar", 0));

    OpenInventory();
    Engine::Vector2 at = Center("Hotbar", 0);
    input.BeginTouch(0, at);
    // The second finger goes down before the first one moves, so two touches are already present
    // at the moment the drag would start.
    input.BeginTouch(1, {900, 100});
    Frame();
    input.MoveTouch(0, at + Engine::Vector2{30, 0});
    Frame();
    EXPECT_FALSE(handler().IsDragging()) << "second finger";
    EXPECT_EQ(Stack("Hotbar", 0), 5);
}

TEST_F(ItemDragHandlerTest, ClosingTheInventoryMidDragPutsTheItemBackAndALateEndChangesNothing) {
    Put("Inventory", 2, "Axe", 1);
    SavableItemPtr axe = HolderOf("Inventory", 2).CurrentItem();
    BeginMouseDrag("Inventory", 2);
    ASSERT_TRUE(handler().IsDragging());
    ASSERT_TRUE(handler().DraggedPicture());
    // Closing has to end the drag by itself, without a release: the picture goes and the same axe
    // object returns to its slot.
    CloseInventory();
    EXPECT_FALSE(handler().IsDragging());
    EXPECT_FALSE(handler().DraggedPicture());
    EXPECT_EQ(HolderOf("Inventory", 2).CurrentItem(), axe);
    // The button is still down from the cancelled drag. If this release were taken as a drop, the
    // axe would become a pickup.
    MouseUp(kOutsideTheScreen);
    EXPECT_EQ(HolderOf("Inventory", 2).CurrentItem(), axe);
    EXPECT_TRUE(Pickups().empty());
}

TEST_F(ItemDragHandlerTest, ASecondFingerDuringATouchDragPutsTheItemBack) {
    Put("Inventory", 2, "Wood", 5);
    Engine::Vector2 at = Center("Inventory", 2);
    input.BeginTouch(0, at);
    Frame();
    input.MoveTouch(0, at + Engine::Vector2{30, 0});
    Frame();
    ASSERT_TRUE(handler().IsDragging());
    input.BeginTouch(1, {900, 100});
    Frame();
    EXPECT_FALSE(handler().IsDragging());
    EXPECT_EQ(Stack("Inventory", 2), 5);
    // Lifting the fingers after the cancelled drag must not return the stack a second time, so the
    // count stays at 5.
    input.EndTouch(0);
    input.EndTouch(1);
    Frame();
    EXPECT_EQ(Stack("Inventory", 2), 5);
}

TEST_F(ItemDragHandlerTest, DeathMidDragEndsTheDragBeforeTheItemsAreCleared) {
    auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerEventHandler>();
    // Ties the inventory to this player, so that the player's Death reaches it.
    inventory->SetPlayer(player);
    Put("Inventory", 2, "Axe", 1);
    BeginMouseDrag("Inventory", 2);
    ASSERT_TRUE(handler().IsDragging());
    // The order inside the handling of death matters. Were the slots cleared first and the drag
    // ended afterwards, the axe would be put back into a slot that had just been emptied and would
    // survive the death.
    player->Death.Send();
    Frame();
    EXPECT_FALSE(handler().IsDragging());
    EXPECT_FALSE(HolderOf("Inventory", 2).HasItem()) << "death takes the player's items, the dragged one included";
    MouseUp(kOutsideTheScreen);
    EXPECT_TRUE(Pickups().empty());
}

TEST_F(ItemDragHandlerTest, ThePictureFollowsThePointerWithItsOffset) {
    Put("Inventory", 0, "Wood", 2);
    Engine::Vector2 start = Center("Inventory", 0);
    // The press is 5 px off the slot's centre in both axes, so a picture that simply centred
    // itself on the pointer would fail the checks below.
    MouseDown(start + Engine::Vector2{5, 5});
    MouseTo(start + Engine::Vector2{25, 5});
    Engine::RectTransform* picture = handler().DraggedPicture();
    ASSERT_TRUE(picture);
    // The picture starts on the slot, 20 px behind the pointer that began the drag, and stays so.
    EXPECT_NEAR((picture->rect().center() - start).Magnitude(), 0.0f, 0.5f);
    Engine::Vector2 pointer = start + Engine::Vector2{205, 105};
    MouseTo(pointer);
    // The drag began with the pointer at (25, 5) from the slot's centre and the picture on that
    // centre, which fixes the offset at (-25, -5). With the pointer at (205, 105) the picture's
    // centre is expected at (180, 100).
    Engine::Vector2 offset = picture->rect().center() - pointer;
    EXPECT_NEAR(offset.x, -25, 0.5f);
    EXPECT_NEAR(offset.y, -5, 0.5f);
    // The picture is drawn at 85% of the slot's width.
    EXPECT_NEAR(picture->rect().width,
                SlotOf("Inventory", 0).GetComponent<Engine::RectTransform>()->rect().width * 0.85f, 0.5f);
    MouseUp(start);
    EXPECT_FALSE(handler().DraggedPicture());
}

TEST_F(ItemDragHandlerTest, AShiftClickMovesTheItemAndLowersTheSourceByWhatMoved) {
    Put("Inventory", 0, "Wood", 12);
    // Slot 3 has room for 5 more wood and the other five hold stone, so of the 12 clicked units 5
    // move and 7 stay behind.
    for (int i = 0; i < 6; ++i) Put("Hotbar", i, i == 3 ? "Wood" : "Stone", i == 3 ? 15 : 1);
    input.PressKey(Engine::KeyCode::LeftShift);
    Click(Center("Inventory", 0));
    EXPECT_EQ(Stack("Hotbar", 3), 20);
    EXPECT_EQ(Stack("Inventory", 0), 7) << "only 5 fitted";

    HolderOf("Hotbar", 1).SetItem(nullptr);
    Put("Hotbar", 1, "Axe", 1);
    // The split key is still down, so this click moves the axe the other way, from the hotbar to
    // the inventory. Slot 0 there still holds the 7 wood, which makes slot 1 the first empty one.
    Click(Center("Hotbar", 1));
    EXPECT_EQ(NameIn("Hotbar", 1), "");
    EXPECT_EQ(NameIn("Inventory", 1), "Axe") << "the first empty inventory slot takes it";
}

TEST_F(ItemDragHandlerTest, AShiftClickInTheInventoryFillsTheLootGridWhileItIsOpen) {
    // The box window's grid, showing two slots as a small box would.
    GUISystem::ItemContainer* loot = gui->GetContainer("Loot");
    ASSERT_NE(loot, nullptr);
    // Two empty holders give the loot grid somewhere to put what is clicked into it.
    loot->Setup(CollectionUtils::HolderList{std::make_shared<ItemHolder>(), std::make_shared<ItemHolder>()});
    Frame();

    Put("Inventory", 0, "Stone", 4);
    Put("Inventory", 1, "Wood", 3);
    input.PressKey(Engine::KeyCode::LeftShift);
    // The open state decides where a shift click sends an item: to the loot grid here, and to the
    // hotbar once the state is Normal again.
    OpenInventory(InventoryState::Loot);
    Click(Center("Inventory", 0));
    EXPECT_EQ(loot->GetItemCount("Stone"), 4);
    OpenInventory(InventoryState::Normal);
    // Gives the loot window time to close before the next click.
    loop.StepSeconds(0.6);
    Click(Center("Inventory", 1));
    EXPECT_EQ(loot->GetItemCount("Wood"), 0) << "the loot window has closed";
    EXPECT_EQ(Stack("Hotbar", 0), 3);
}

TEST_F(ItemDragHandlerTest, AClickWithoutTheSplitKeyMovesNothing) {
    Put("Inventory", 0, "Wood", 12);
    Click(Center("Inventory", 0));
    EXPECT_EQ(Stack("Inventory", 0), 12);
    // This is the slot a shift click would have filled, so its being empty shows that the key is
    // what triggers the move.
    EXPECT_FALSE(HolderOf("Hotbar", 0).HasItem());
}

} // namespace
} // namespace Emberwild::Testing
