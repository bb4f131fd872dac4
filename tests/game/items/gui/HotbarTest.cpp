/*
 * Tests how the hotbar chooses the held slot and passes its item on to the player. A choice comes
 * from a typed digit, a tap, a direct TrySelectSlot call or waking up. It moves the frame and
 * offers the slot's item through the hub, where the tests read it from the list of offers or from
 * EquippedItem. Scaling of the selected slot, the aim buttons and destruction of the held item are
 * checked as results of that choice.
 */
#include "tests/game/items/gui/PanelFixture.h"

namespace Emberwild::Testing {
namespace {

using HotbarTest = PanelTest;

TEST_F(HotbarTest, TypedDigitsSelectTheSlotClampedToTheRow) {
    struct Case {
        const char* typed;
        int selected;
    };
    // Digits count from 1 and indices from 0: "3" selects 2, "9" would be 8 and is clamped to 5,
    // "0" would be -1 and is clamped to 0. The order matters for the last case, since "x" must
    // leave the index 1 chosen by "2".
    for (const Case c : {Case{"3", 2}, Case{"9", 5}, Case{"0", 0}, Case{"2", 1}, Case{"x", 1}}) {
        input.TypeText(c.typed);
        Frame();
        EXPECT_EQ(hotbar().GetSelectedItemIndex(), c.selected) << c.typed;
        EXPECT_EQ(hotbar().Frame()->transform().parent(), &SlotOf("Hotbar", c.selected).transform()) << c.typed;
    }
}

TEST_F(HotbarTest, DigitsTypedIntoATextFieldLeaveTheHeldItem) {
    Engine::GameObject* field = Engine::GameObject::Create("Field", &screen.Root->transform());
    field->AddComponent<Engine::RectTransform>();
    field->AddComponent<Engine::InputField>();
    // With the field selected, the typed 4 belongs to the text. Otherwise it would have moved the
    // selection from 0 to 3.
    events->SetSelectedGameObject(field);
    input.TypeText("4");
    Frame();
    EXPECT_EQ(hotbar().GetSelectedItemIndex(), 0);
}

TEST_F(HotbarTest, ATapSelectsAndOffersTheSlotsItemWhateverTheHandsAnswer) {
    Put("Hotbar", 2, "Club", 1);
    // The hands refuse whatever is offered, which separates choosing a slot from equipping its
    // item.
    hub->ChangeEquippedItem.SetTryer(
        BindTo<bool(SavableItemPtr, bool)>(hub, 3, [](SavableItemPtr, bool) { return false; }));
    Click(Center("Hotbar", 2));
    EXPECT_EQ(hotbar().GetSelectedItemIndex(), 2);
    EXPECT_TRUE(hotbar().Frame()->gameObject().activeSelf());
    EXPECT_EQ(hub->EquippedItem.Get(), nullptr); // refused, yet the frame moved
    // Released elsewhere is a drag, not a tap.
    MouseDown(Center("Hotbar", 4));
    MouseUp(Center("Hotbar", 5) + Engine::Vector2{0, 200});
    EXPECT_EQ(hotbar().GetSelectedItemIndex(), 2);
}

TEST_F(HotbarTest, TheSelectedSlotGrowsAndItsRedrawReequipsWithoutRestartingTheGrowth) {
    hotbar().m_SelectedSlotScale = 2.0f;
    hotbar().TrySelectSlot(1);
    Frame(3); // part of the 0.1 s growth
    const float grown = SlotOf("Hotbar", 1).transform().localScale().x;
    ASSERT_GT(grown, 1.0f);
    ASSERT_LT(grown, 2.0f);
    // Cleared so that the offer found below can only come from the Put into the selected slot. No
    // frame runs before the scale is read again, so a growth that started over would show as a
    // scale below the earlier one.
    offered.clear();
    Put("Hotbar", 1, "Club", 1);
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.back()->Name(), "Club");
    EXPECT_GE(SlotOf("Hotbar", 1).transform().localScale().x, grown);
    Frame(10);
    EXPECT_FLOAT_EQ(SlotOf("Hotbar", 1).transform().localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(SlotOf("Hotbar", 0).transform().localScale().x, 1.0f);
}

TEST_F(HotbarTest, AimButtonsShowForAimableItemsAndAimStops) {
    Engine::GameObject* aim = Engine::GameObject::Create("Aim");
    hotbar().m_AimButtons = {aim};
    hub->Aim.AddStartTryer(BindTo<bool()>(hub, 4, [] { return true; }));
    struct Case {
        const char* item;
        bool shown;
    };
    for (const Case c : {Case{"Sling", true}, Case{"Spear", true}, Case{"Club", false}}) {
        Put("Hotbar", 3, c.item, 1);
        // Slot 0 is empty, so the later change to slot 3 is a real change of item. Aiming starts
        // in between and must be ended by that change, which also lets the next round start it
        // again.
        hotbar().TrySelectSlot(0); // empty hands first
        ASSERT_TRUE(hub->Aim.TryStart());
        hotbar().TrySelectSlot(3);
        EXPECT_EQ(aim->activeSelf(), c.shown) << c.item;
        EXPECT_EQ(hotbar().AimButtonsShown(), c.shown) << c.item;
        EXPECT_FALSE(hub->Aim.Active()) << c.item;
        HolderOf("Hotbar", 3).SetItem(nullptr);
    }
}

TEST_F(HotbarTest, WakingSelectsSlotZeroAndARepeatedBindingListensOnce) {
    // Binds again to the player already set. If each call added a listener, waking would offer the
    // item more than once.
    hotbar().SetPlayer();
    hotbar().SetPlayer();
    hotbar().TrySelectSlot(4);
    hub->Sleep.AddStartTryer(BindTo<bool()>(hub, 5, [] { return true; }));
    ASSERT_TRUE(hub->Sleep.TryStart());
    // Drops the offers made by selecting slot 4, leaving the one that waking causes.
    offered.clear();
    hub->Sleep.ForceStop();
    EXPECT_EQ(hotbar().GetSelectedItemIndex(), 0);
    EXPECT_EQ(offered.size(), 1u); // one listener, one offer
}

TEST_F(HotbarTest, DestroyingTheHeldItemEmptiesItsHotbarSlot) {
    Put("Hotbar", 0, "Club", 1);
    hotbar().TrySelectSlot(0);
    ASSERT_NE(hub->EquippedItem.Get(), nullptr);
    EXPECT_TRUE(hub->DestroyEquippedItem.Try());
    EXPECT_EQ(NameIn("Hotbar", 0), "");
    EXPECT_EQ(hub->EquippedItem.Get(), nullptr);
    // Held from elsewhere (nothing in the hotbar holds it): refused.
    Put("Inventory", 0, "Club", 1);
    // Sets the held item directly, bypassing the hotbar. The hotbar finds no slot with this object
    // and must refuse, leaving the inventory's Club alone even though it has the same name as the
    // one destroyed before.
    hub->EquippedItem.Set(HolderOf("Inventory", 0).CurrentItem());
    EXPECT_FALSE(hub->DestroyEquippedItem.Try());
    EXPECT_EQ(NameIn("Inventory", 0), "Club");
}

} // namespace
} // namespace Emberwild::Testing
