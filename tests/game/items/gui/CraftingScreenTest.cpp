/*
 * Drives the crafting screen as a player would: it opens the screen, changes tabs, taps recipes
 * and starts crafts from the inspector. CraftingScreenTest wraps those steps in helpers that run a
 * frame where the screen needs one to settle. The tests then read the shown texts, colors and open
 * windows, and compare them with the inventory counts and the queue. They also cover what closes
 * the screen or the inspector and what must be restored afterwards.
 */
#include "content/screens/CraftingScreen.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "tests/game/items/gui/CraftingFixture.h"

namespace Emberwild::Testing {
namespace {

class CraftingScreenTest : public CraftingTest {
protected:
    void Open() {
        crafting.Gui->Show();
        Frame();
    }
    void Tab(const std::string& name) {
        crafting.Menu->FindCategory(name)->Press();
        Frame();
    }
    // Reads the slots visible on the current tab, in list order, whereas List->Slots() also holds
    // those of the other tabs.
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        for (const GUISystem::RecipeSlot* slot : crafting.List->ShownSlots()) names.push_back(slot->Result->Name());
        return names;
    }
    // at() throws for a row the table does not have, so a wrong index cannot read past its end.
    const GUISystem::RequiredItemRow& Row(std::size_t i) { return *Inspector().m_RequiredItemsTable.at(i); }
    // Clicks the middle of the slot's rectangle instead of calling the slot, so the pointer
    // handling is tested as well. The recipe must be on the open tab, which is why tests call Tab
    // first.
    void Tap(const std::string& recipe) {
        Click(crafting.List->FindSlot(recipe)->GetComponent<Engine::RectTransform>()->rect().center());
    }
    bool InspectorOpen() { return crafting.InspectorWindow->IsOpen; }
};

TEST_F(CraftingScreenTest, TheListHasOneSlotPerCraftableItemAndATabShowsAllItsCategories) {
    std::vector<std::string> all;
    // Slots exist for both tabs from the start. Wood, Stone and Axe are absent because they have
    // no recipe.
    for (const auto& slot : crafting.List->Slots()) all.push_back(slot->gameObject().name());
    EXPECT_EQ(all, (std::vector<std::string>{"Recipe Slot (Plank)", "Recipe Slot (Pebble)", "Recipe Slot (Flash)",
                                             "Recipe Slot (Twine)", "Recipe Slot (Helmet)", "Recipe Slot (Boots)"}));
    EXPECT_EQ(Shown(), std::vector<std::string>{"Plank"}) << "the first tab";
    // "Gear" covers Tools and Clothing, so its list is the recipes of the first category followed
    // by those of the second.
    Tab("Gear");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Pebble", "Flash", "Twine", "Helmet", "Boots"}));
    EXPECT_EQ(crafting.Menu->m_CategoryName->text, "Gear");
    const GUISystem::CraftingCategory* gear = crafting.Menu->FindCategory("Gear");
    EXPECT_EQ(crafting.Menu->Highlight()->transform().GetSiblingIndex(), 0) << "drawn behind the tabs";
    EXPECT_EQ(crafting.Menu->Highlight()->GetComponent<Engine::RectTransform>()->layout.anchoredPosition,
              gear->GetComponent<Engine::RectTransform>()->layout.anchoredPosition);
}

TEST_F(CraftingScreenTest, ShowingLocksTheScreenOnTheFirstRecipeOfTheTabAndClosingRestoresIt) {
    Engine::GameObject* controls = Engine::GameObject::Create("Controls");
    crafting.Gui->controlButtons = controls;
    auto* close = screen.CloseButton->GetComponent<Engine::Button>();
    // The close button is shared with the inventory. Comparing the listener count before opening
    // and after closing shows that the crafting screen removes what it added and nothing else.
    const int listeners = close->onClick.listenerCount();
    Open();
    EXPECT_TRUE(crafting.CraftingWindow->IsOpen);
    EXPECT_TRUE(InspectorOpen());
    EXPECT_EQ(Inspector().InspectedItem()->Name(), "Plank");
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_TRUE(screen.CloseButton->activeSelf());
    close->onClick.Invoke();
    Frame();
    EXPECT_FALSE(crafting.Gui->active);
    EXPECT_FALSE(crafting.CraftingWindow->IsOpen);
    EXPECT_FALSE(InspectorOpen());
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_FALSE(screen.CloseButton->activeSelf());
    EXPECT_EQ(close->onClick.listenerCount(), listeners) << "the inventory's own listener stays";
}

TEST_F(CraftingScreenTest, OpeningTheInventoryOrDyingClosesTheScreen) {
    Open();
    // Opening the inventory must close crafting, as the two are not meant to be open together. The
    // inventory is closed again so that the second half starts from a crafting screen of its own,
    // which the player's death then closes.
    OpenInventory();
    EXPECT_FALSE(crafting.Gui->active);
    EXPECT_FALSE(crafting.CraftingWindow->IsOpen);
    CloseInventory();
    Open();
    EXPECT_TRUE(inventory->IsClosed());
    hub->Death.Send();
    EXPECT_FALSE(crafting.Gui->active);
}

TEST_F(CraftingScreenTest, TheInspectorComparesEachIngredientWithTheInventoryForTheDesiredAmount) {
    Give("Wood", 9);
    Open();
    Tab("Gear");
    Tap("Boots");
    ASSERT_TRUE(InspectorOpen());
    ASSERT_EQ(Inspector().InspectedItem()->Name(), "Boots");
    // Four steps up from 1 give 5 Boots, which need 10 Wood and 10 s. With 9 Wood the row is one
    // short, so starting must change nothing.
    for (int i = 0; i < 4; ++i) Inspector().TryIncreaseAmount();
    EXPECT_EQ(Row(0).m_Total->text, "10");
    EXPECT_EQ(Row(0).m_Have->text, "9");
    EXPECT_EQ(Row(0).m_Have->color, Row(0).m_DontHaveEnoughColor);
    EXPECT_EQ(Inspector().m_TotalTime->text, "ETA: 10s");
    EXPECT_EQ(Inspector().m_DesiredAmount->text, "x5");
    EXPECT_EQ(Row(1).m_Type->text, "") << "an empty row";
    Inspector().Try_StartCrafting();
    EXPECT_EQ(Count("Wood"), 9) << "not enough: nothing happens";
    // Four Boots cost 8 of the 9 Wood. After the order the amount is back at 1, and the 1 Wood
    // left is still below the 2 that a single pair needs, so the row keeps its warning color.
    Inspector().TryDecreaseAmount();
    Inspector().Try_StartCrafting();
    EXPECT_EQ(Count("Wood"), 1);
    EXPECT_EQ(QueueTexts(), std::vector<std::string>{"Boots 2s (x4)"});
    EXPECT_EQ(Inspector().DesiredAmount(), 1);
    EXPECT_EQ(Row(0).m_Have->text, "1") << "redrawn as the inventory changed";
    EXPECT_EQ(Row(0).m_Have->color, Row(0).m_DontHaveEnoughColor);
}

TEST_F(CraftingScreenTest, TheAmountStaysWithinOneAndTheMaximumAndAFullQueueKeepsIt) {
    Open();
    Inspector().TryDecreaseAmount();
    EXPECT_EQ(Inspector().DesiredAmount(), 1);
    // Starting from 1, a thousand steps would reach 1001 without the upper limit of 999.
    for (int i = 0; i < 1000; ++i) Inspector().TryIncreaseAmount();
    EXPECT_EQ(Inspector().DesiredAmount(), 999);
    Give("Stone", 20);
    Give("Wood", 20);
    // Opening selected Plank. Two Planks need 4 Wood and 2 Stone, and 20 Wood and 12 Stone remain
    // after the Pebbles, so the full queue is the one reason left for a refusal. The amount must
    // then stay at 2 instead of returning to 1.
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(Order("Pebble", 1));
    while (Inspector().DesiredAmount() > 2) Inspector().TryDecreaseAmount();
    Inspector().Try_StartCrafting();
    EXPECT_EQ(Inspector().DesiredAmount(), 2);
    EXPECT_EQ(Count("Wood"), 20);
}

// The Helmet's third ingredient, Plank, has no row and is left out without adding one. The Plank's
// description contains "{0}", which must appear literally and not be treated as a placeholder.
TEST_F(CraftingScreenTest, ARecipeWithMoreIngredientsThanRowsShowsTheFirstOnesAndTheDescriptionAsWritten) {
    Give("Stone", 1);
    Open();
    Inspector().ShowRecipeInfo(Item("Helmet"));
    EXPECT_EQ(Row(0).m_Type->text, "Stone");
    EXPECT_EQ(Row(1).m_Type->text, "Wood");
    EXPECT_EQ(Inspector().m_RequiredItemsTable.size(), 2u);
    Inspector().ShowRecipeInfo(Item("Plank"));
    EXPECT_EQ(Inspector().m_Description->text, "Sawn wood for {0} things");
}

TEST_F(CraftingScreenTest, TappingARecipeInspectsItAndTappingElsewhereClosesThePanelAFrameLater) {
    Open();
    Tab("Gear");
    Tap("Twine");
    EXPECT_EQ(Inspector().InspectedItem()->Name(), "Twine");
    EXPECT_EQ(Row(0).m_Type->text, "Wood");
    // The hotbar lies outside the inspector. The extra frame is needed because the panel closes
    // one frame after the tap.
    Click(Center("Hotbar", 0));
    Frame();
    EXPECT_FALSE(InspectorOpen());
}

TEST_F(CraftingScreenTest, PressingTheInspectorsButtonsKeepsTheRecipeSelected) {
    Open();
    Tab("Gear");
    Tap("Twine");
    // The button is pressed through the pointer, since calling the inspector directly would not
    // show whether a click inside the panel counts as a click elsewhere.
    const Engine::Vector2 up =
        Engine::GameObject::Find("AmountUp")->GetComponent<Engine::RectTransform>()->rect().center();
    Click(up);
    // Two frames leave time for the delayed closing to happen if the click had wrongly started it.
    // The amount of 2 shows that the click did reach the button.
    Frame(2);
    EXPECT_TRUE(InspectorOpen());
    EXPECT_EQ(Inspector().DesiredAmount(), 2);
}

} // namespace
} // namespace Emberwild::Testing
