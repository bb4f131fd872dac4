/*
 * Checks what the item inspector shows for a tapped slot and what its consume, dismantle and drop
 * handlers do. The amount returned by dismantling is tested as plain arithmetic, without a screen.
 * The other tests run on the panel fixture, where Inspect opens the inventory and taps a slot; the
 * handlers act on that selection, so Inspect has to come before them. Results are read from the
 * slots, the player hub, the played sounds and the logged or displayed messages.
 */
#include "tests/game/items/gui/PanelFixture.h"

namespace Emberwild::Testing {
namespace {

using ItemInspectorTest = PanelTest;

// Builds a single axe with the given wear and asks for the amount returned for one recipe entry.
int AmountFor(const ItemDatabase& database, int amount, float current, float maximum) {
    ItemDataPtr axe;
    database.FindItemByName("Iron Axe", axe);
    SavableItem item(axe, 1);
    std::shared_ptr<ItemProperty::Value> durability;
    item.FindPropertyValue("Durability", durability);
    // The pointer found above refers to the item's own value, so setting it here changes what
    // DismantledAmount reads.
    durability->SetValue(ItemProperty::Type::Float, ItemProperty::Float(current, maximum), false);
    return GUISystem::ItemInspector::DismantledAmount(amount, item);
}

TEST(ItemInspectorDismantle, GivesBackSixTenthsScaledByWearRoundedHalfToEven) {
    const auto database = PanelDatabase();
    // Each expected number is amount x 0.6 x current / maximum, with the wear held between 0 and
    // 1. For example 3 x 0.6 x 125 / 150 = 1.5 and 10 x 0.6 x 75 / 150 = 3. Exact halves are
    // included because they are where rounding to even differs from rounding up: 0.5 gives 0.
    struct Case {
        int amount;
        float current, maximum;
        int expected;
    };
    for (const Case c : {Case{3, 125, 150, 2},  // 1.5 exactly: to the even 2 (floats give 1.4999 and 1)
                         Case{1, 125, 150, 0},  // 0.5: to the even 0
                         Case{2, 125, 150, 1},  // 1.0
                         Case{10, 75, 150, 3},  // half worn, 10 wood: 3
                         Case{5, 150, 150, 3},  // 3.0
                         Case{10, 300, 150, 6}, // more than the maximum counts as whole
                         Case{10, -5, 150, 0}}) // below zero counts as worn out
        EXPECT_EQ(AmountFor(*database, c.amount, c.current, c.maximum), c.expected)
            << c.amount << " at " << c.current << "/" << c.maximum;
    ItemDataPtr stick;
    database->FindItemByName("Stick", stick);
    EXPECT_EQ(GUISystem::ItemInspector::DismantledAmount(5, SavableItem(stick, 1)), 3); // no "Durability": whole
}

TEST_F(ItemInspectorTest, ATappedSlotShowsItsItemAndItsButtons) {
    Put("Inventory", 0, "Iron Axe", 1);
    Put("Inventory", 1, "Apple", 4);
    Inspect("Inventory", 0);
    ASSERT_TRUE(inspector().IsShowing());
    // The panel shows the display name; "Iron Axe" is the name the database finds it by.
    EXPECT_EQ(inspector().m_ItemName->text, "Forged Axe");
    EXPECT_TRUE(inspector().m_DismantleButton->gameObject().activeSelf());
    EXPECT_FALSE(inspector().m_ConsumeButton->gameObject().activeSelf());
    EXPECT_TRUE(inspector().m_DurabilityBar.m_Active);
    // Moves straight from one item to another with the panel open. The durability bar has to go
    // off again, since the apple has no durability.
    Click(Center("Inventory", 1));
    Frame();
    EXPECT_EQ(inspector().m_ItemName->text, "Apple");
    EXPECT_EQ(inspector().m_MainDescription->text, "Food.");
    EXPECT_TRUE(inspector().m_ConsumeButton->gameObject().activeSelf());
    EXPECT_FALSE(inspector().m_DurabilityBar.m_Active);
    // A tap on an empty slot closes the panel after its one-frame check.
    Click(Center("Inventory", 5));
    Frame(2);
    EXPECT_FALSE(inspector().IsShowing());
}

TEST_F(ItemInspectorTest, ClosingTheInventoryClearsTheSelectionTheInspectorFollows) {
    Put("Hotbar", 1, "Club", 1);
    Inspect("Hotbar", 1);
    ASSERT_TRUE(inspector().IsShowing());
    CloseInventory();
    Frame(2);
    // The selection belongs to the event system, not to the inspector, so it is checked separately
    // from the panel.
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    EXPECT_FALSE(inspector().IsShowing());
}

TEST_F(ItemInspectorTest, EatingClampsAtOnceAndWaitsThreeSecondsAfterTheLastMeal) {
    Put("Inventory", 0, "Apple", 2);
    // These starting values make each gain pass 100: health 95 plus at least 10, thirst 90 + 30,
    // hunger 70 + 50. The random health roll therefore cannot change the result.
    hub->Health.Set(95);
    hub->Thirst.Set(90);
    hub->Hunger.Set(70);
    Inspect("Inventory", 0);
    inspector().On_ConsumeClicked();
    EXPECT_EQ(hub->Health.Get(), 100.0f);
    EXPECT_EQ(hub->Thirst.Get(), 100.0f); // not above 100 until the next depletion step
    EXPECT_EQ(hub->Hunger.Get(), 100.0f);
    EXPECT_EQ(Stack("Inventory", 0), 1);
    EXPECT_EQ(Played().back(), "Eat");
    loop.StepSeconds(2.9, 0.1);
    inspector().On_ConsumeClicked(); // within 3 s: nothing, and the wait does not restart
    EXPECT_EQ(Stack("Inventory", 0), 1);
    // Now 3.1 s after the first meal but 0.2 s after the refused click. If that click had
    // restarted the wait, this meal would be refused too and the slot would keep its last apple.
    loop.StepSeconds(0.2, 0.1);
    inspector().On_ConsumeClicked();
    EXPECT_EQ(NameIn("Inventory", 0), "");
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(ItemInspectorTest, BadFoodHurtsAsHungerAndTheLastHeldUnitLeavesTheHandsFirst) {
    std::vector<DamageType> types;
    hub->ChangeHealth.AddListener(BindTo<void(const HealthEventData&)>(
        hub, 6, [&](const HealthEventData& data) { types.push_back(data.DamageType); }));
    Put("Hotbar", 0, "Raw Meat", 1);
    hotbar().TrySelectSlot(0);
    ASSERT_NE(hub->EquippedItem.Get(), nullptr);
    Inspect("Hotbar", 0);
    // Forgets the offer made by selecting the slot, so that front() below is the first one caused
    // by eating.
    offered.clear();
    inspector().On_ConsumeClicked();
    EXPECT_EQ(types, std::vector<DamageType>{DamageType::Hunger});
    // The health range runs from -5 up to but not including -4, so the roll is -5 each time.
    EXPECT_EQ(hub->Health.Get(), 95.0f);
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front(), nullptr); // unequipped before the slot emptied
    EXPECT_EQ(NameIn("Hotbar", 0), "");
}

TEST_F(ItemInspectorTest, DismantlingTakesOneUnitAndSendsTheRestWhereItFits) {
    Put("Inventory", 0, "Iron Axe", 2);
    Put("Inventory", 1, "Iron Ingot", 2); // one more ingot fits in the inventory's stack
    // Rope stacks hold 20, so these slots are full and the ingot stack in slot 1 has the
    // inventory's last free place.
    for (int i = 2; i < screen.InventorySize; ++i) Put("Inventory", i, "Rope", 20);
    std::shared_ptr<ItemProperty::Value> durability;
    HolderOf("Inventory", 0).CurrentItem()->FindPropertyValue("Durability", durability);
    // With 125 of 150 left, the recipe returns 2 x 0.5 = 1 wood, 3 x 0.5 = 1.5, rounded to 2
    // ingots, and 1 x 0.5 = 0.5, rounded to no rope. One ingot fits in slot 1; the other goes to
    // the hotbar with the wood.
    durability->SetValue(ItemProperty::Type::Float, ItemProperty::Float(125, 150), true);
    Inspect("Inventory", 0);
    inspector().On_DismantleClicked();
    EXPECT_EQ(Stack("Inventory", 0), 1); // one unit off the stack
    EXPECT_EQ(Stack("Inventory", 1), 3);
    EXPECT_EQ(NameIn("Hotbar", 0), "Wood"); // the full inventory passes it on
    EXPECT_EQ(Stack("Hotbar", 0), 1);
    EXPECT_EQ(NameIn("Hotbar", 1), "Iron Ingot");
    EXPECT_EQ(Stack("Hotbar", 1), 1);
    const auto& lines = MessageDisplayer::Instance()->Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.back().Label.Text(), "<color=yellow>Forged Axe</color> has been dismantled");
    EXPECT_EQ(lines.back().LineHeight, 16);
}

TEST_F(ItemInspectorTest, AnItemWithoutARecipeIsNotDismantled) {
    Engine::LogCapture log;
    // The stick carries the "Can Dismantle" flag, so it is the absent recipe that stops it here.
    Put("Inventory", 0, "Stick", 1);
    Inspect("Inventory", 0);
    inspector().On_DismantleClicked();
    EXPECT_EQ(NameIn("Inventory", 0), "Stick");
    const std::vector<std::string> texts = Texts(log);
    EXPECT_NE(std::ranges::find(texts, "[ItemInspector] - 'Stick' has no recipe, so it cannot be dismantled"),
              texts.end());
}

TEST_F(ItemInspectorTest, DroppingTheHeldItemUnequipsItAndLeavesTheSlot) {
    Put("Hotbar", 0, "Wood", 5);
    hotbar().TrySelectSlot(0);
    Inspect("Hotbar", 0);
    inspector().On_DropClicked();
    // The whole stack of 5 goes, whereas eating and dismantling take one unit.
    EXPECT_EQ(NameIn("Hotbar", 0), "");
    EXPECT_EQ(hub->EquippedItem.Get(), nullptr);
    EXPECT_EQ(Played().back(), "Item Drop");
}

} // namespace
} // namespace Emberwild::Testing
