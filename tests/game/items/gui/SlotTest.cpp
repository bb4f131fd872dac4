/*
 * Checks what one slot draws, which items it accepts, how it holds the selection and how it makes
 * its drag picture. Content goes in through Put or straight into the holder, and the tests then
 * read the slot's own widgets, so they cover the path from holder to display. Several tests also
 * attach a counting listener, because how often an event fires is part of the contract. The slots
 * come from the real screen, and each test has a fresh one, so changed requirements or scales do
 * not carry over.
 */
#include "game/items/gui/Slot.h"

#include "engine/ui/CanvasGroup.h"
#include "tests/game/items/gui/ScreenFixture.h"

namespace Emberwild::Testing {
namespace {

using SlotTest = ScreenTest;

TEST_F(SlotTest, TheStackTextShowsOnlyAboveOne) {
    struct Case {
        int stack;
        bool shown;
        const char* text;
    };
    for (Case c : {Case{1, false, ""}, Case{2, true, "x2"}, Case{20, true, "x20"}}) {
        SCOPED_TRACE(c.stack);
        // Emptied before each case so the stacks do not add up: wood left from the case of 1 could
        // join the next 2 and read "x3".
        HolderOf("Inventory", 0).SetItem(nullptr);
        Put("Inventory", 0, "Wood", c.stack);
        Engine::Text& text = *SlotOf("Inventory", 0).m_StackDisplayer;
        EXPECT_EQ(text.enabled(), c.shown);
        EXPECT_EQ(text.text, c.text);
        EXPECT_TRUE(SlotOf("Inventory", 0).m_ItemIcon->enabled());
    }
}

TEST_F(SlotTest, AnEmptySlotShowsNothingAndEmptyingHidesWhatWasShown) {
    GUISystem::Slot& slot = SlotOf("Inventory", 4);
    // Reads the icon, the stack text and the wear bar, in that order, afresh on each call. An axe
    // gives true, false, true: it has durability, but a stack of one shows no number.
    auto shows = [&] {
        return std::vector<bool>{slot.m_ItemIcon->enabled(), slot.m_StackDisplayer->enabled(),
                                 slot.m_DurabilityBar.m_Background->activeSelf()};
    };
    EXPECT_EQ(shows(), (std::vector<bool>{false, false, false}));
    Put("Inventory", 4, "Axe", 1);
    EXPECT_EQ(shows(), (std::vector<bool>{true, false, true}));
    HolderOf("Inventory", 4).SetItem(nullptr);
    EXPECT_EQ(shows(), (std::vector<bool>{false, false, false}));
}

TEST_F(SlotTest, TheWearBarFollowsTheDurabilityInTheGradientsColour) {
    Put("Hotbar", 1, "Axe", 1);
    GUISystem::Slot& slot = SlotOf("Hotbar", 1);
    int refreshed = 0;
    // Attached after Put, so drawing the new axe is not counted and the expected total is the
    // single durability change. Redraws of other slots are ignored.
    Grid("Hotbar").Slot_Refreshed.AddListener([&](GUISystem::Slot& s) { refreshed += &s == &slot ? 1 : 0; });
    EXPECT_FLOAT_EQ(slot.m_DurabilityBar.m_Bar->fillAmount(), 0.5f);
    auto durability = slot.CurrentItem()->GetPropertyValue("Durability");
    // 15 of 60 moves the bar from 0.5 to 0.25 without touching the holder, so the slot has to be
    // listening to the property itself.
    durability->SetValue(ItemProperty::Type::Float, ItemProperty::Float(15, 60), true);
    EXPECT_FLOAT_EQ(slot.m_DurabilityBar.m_Bar->fillAmount(), 0.25f);
    EXPECT_EQ(slot.m_DurabilityBar.m_Bar->color, slot.m_DurabilityBar.m_ColorGradient.Evaluate(0.25f));
    // Guards the colour check above: with a gradient of one colour it would pass for any fill.
    EXPECT_NE(slot.m_DurabilityBar.m_ColorGradient.Evaluate(0.25f),
              slot.m_DurabilityBar.m_ColorGradient.Evaluate(1.0f));
    EXPECT_EQ(refreshed, 1) << "the grid forwards the redraw";
}

// An empty list sets no condition. With "Resources" and "Tools" wood passes through either one,
// but categories and properties must both agree: a helmet has the head flag and still fails where
// "Tools" is asked for.
TEST_F(SlotTest, AllowsItemNeedsEveryPropertyAndOneOfTheCategories) {
    auto item = [&](const char* name) {
        ItemDataPtr data;
        database->FindItemByName(name, data);
        return std::make_shared<SavableItem>(data, 1);
    };
    struct Case {
        std::vector<std::string> categories, properties;
        const char* item;
        bool allowed;
    };
    const std::vector<Case> cases{
        {{}, {}, "Wood", true},
        {{"Tools"}, {}, "Axe", true},
        {{"Tools"}, {}, "Wood", false},
        {{"Resources", "Tools"}, {}, "Wood", true},
        {{}, {"Durability"}, "Axe", true},
        {{}, {"Durability"}, "Wood", false},
        {{"Clothing"}, {"Worn On Head"}, "Helmet", true},
        {{"Clothing"}, {"Worn On Head"}, "Boots", false},
        {{"Tools"}, {"Worn On Head"}, "Helmet", false},
    };
    GUISystem::Slot& slot = SlotOf("Inventory", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Both lists are replaced for each case, so one slot serves the whole table without
        // keeping earlier conditions.
        slot.m_RequiredCategories = c.categories;
        slot.m_RequiredProperties = c.properties;
        EXPECT_EQ(slot.AllowsItem(*item(c.item)), c.allowed);
    }
}

TEST_F(SlotTest, ASlotWithAnItemKeepsTheSelectionWhileThePointerRestsOnABlocker) {
    Engine::GameObject* buttons = Engine::GameObject::Create("Inspector Buttons", &screen.Root->transform());
    auto* rect = buttons->AddComponent<Engine::RectTransform>();
    // Anchors and pivot sit in the lower left corner, so the rectangle covers x 1100 to 1250 and y
    // 600 to 680. The click at (1150, 640) falls inside it and the one at (1000, 300) outside.
    rect->layout = {.anchorMin = {0, 0},
                    .anchorMax = {0, 0},
                    .pivot = {0, 0},
                    .anchoredPosition = {1100, 600},
                    .sizeDelta = {150, 80}};
    buttons->AddComponent<Engine::Image>();
    gui->m_SelectionBlockers.emplace_back(rect);
    OpenInventory();
    Put("Inventory", 0, "Wood", 3);
    int deselected = 0;
    SlotOf("Inventory", 0).E_Deselect.AddListener([&](Engine::BaseEventData&, GUISystem::Slot&) { ++deselected; });

    Click(Center("Inventory", 0));
    ASSERT_EQ(events->currentSelectedGameObject(), &SlotOf("Inventory", 0).gameObject());
    Click({1150, 640});
    // One more frame gives a late deselection the chance to happen, so the count of 0 below means
    // something.
    Frame();
    EXPECT_EQ(events->currentSelectedGameObject(), &SlotOf("Inventory", 0).gameObject());
    EXPECT_EQ(deselected, 0);

    Click({1000, 300}); // empty screen, no blocker
    Frame();
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(deselected, 1);
}

TEST_F(SlotTest, SetScaleMovesAtAConstantSpeedAndAnotherCallReplacesIt) {
    GUISystem::Slot& slot = SlotOf("Hotbar", 0);
    slot.SetScale({2, 2, 1}, 1.0f);
    // Going from 1 to 2 in one second reaches 1.5 at half time. The tolerance of 0.06 leaves room
    // for one step of 0.05 more or less.
    loop.StepSeconds(0.5, 0.05);
    EXPECT_NEAR(slot.transform().localScale().x, 1.5f, 0.06f);
    // Called while the first change has about half a second left. After 0.4 s the new one has
    // ended; if the old one were still running it would have pulled the scale away from 1 again.
    slot.SetScale({1, 1, 1}, 0.2f);
    loop.StepSeconds(0.4, 0.05);
    EXPECT_FLOAT_EQ(slot.transform().localScale().x, 1.0f) << "the first change no longer runs";
}

TEST_F(SlotTest, TheDragTemplateShowsTheItemWithoutTheFrameAndTakesNoInput) {
    GUISystem::Slot& slot = SlotOf("Hotbar", 0);
    // A child with this name is what the drag picture must leave out; the slot itself keeps it.
    Engine::GameObject* frame = Engine::GameObject::Create("Frame", &slot.transform());
    frame->AddComponent<Engine::RectTransform>();
    frame->AddComponent<Engine::Image>();
    ItemDataPtr wood;
    database->FindItemByName("Wood", wood);
    SavableItem item(wood, 3);

    Engine::GameObject* copy = slot.GetDragTemplate(item, 0.75f);
    // The step comes before the lookup so that a removal which waits for the end of the frame has
    // taken effect.
    Frame();
    EXPECT_EQ(copy->transform().Find("Frame"), nullptr);
    auto* group = copy->GetComponent<Engine::CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->alpha, 0.75f);
    // The picture follows the pointer, so if it caught raycasts it would hide the slot being
    // dropped on.
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(group->interactable);
    auto* picture = copy->GetComponent<GUISystem::Slot>();
    EXPECT_EQ(picture->m_StackDisplayer->text, "x3");
    EXPECT_TRUE(picture->m_ItemIcon->enabled());
    EXPECT_FALSE(picture->ItemHolder) << "a picture belongs to no holder";
    // The item was handed over as an argument and not put in the slot, so drawing the picture must
    // leave the source empty.
    EXPECT_FALSE(HolderOf("Hotbar", 0).HasItem());
}

TEST_F(SlotTest, ContentFromTheNetworkRedrawsTheSlotWithoutAnUpdate) {
    GUISystem::Slot& slot = SlotOf("Inventory", 2);
    ItemHolder& holder = HolderOf("Inventory", 2);
    // Joins the holder to the slot's view explicitly, since the redraw has to arrive by that path
    // and not through Updated.
    holder.SetSlot(slot.View());
    int updates = 0;
    holder.Updated.AddListener([&](ItemHolder&) { ++updates; });
    ItemDataPtr stone;
    database->FindItemByName("Stone", stone);
    holder.SetItemRPC(std::make_shared<SavableItem>(stone, 9));
    EXPECT_EQ(slot.m_StackDisplayer->text, "x9");
    EXPECT_EQ(updates, 0);
}

} // namespace
} // namespace Emberwild::Testing
