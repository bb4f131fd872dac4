/*
 * Builds the inventory screen from the shipped item database and checks how the two fit together.
 * The fixture tests follow slots to the holders of the inventory controller, drag items with the
 * mouse and read the canvas draw list. The plain tests build the screen and its controller
 * themselves, then step a headless loop before they look at the result. The last group paints item
 * icons and samples their pixels, since the screen draws those icons by name.
 */
#include "content/screens/InventoryScreen.h"

#include <gtest/gtest.h>

#include <set>

#include "content/items/ShippedItemDatabase.h"
#include "content/screens/EquipmentPlaces.h"
#include "content/screens/ItemIconPainter.h"
#include "engine/core/LogCapture.h"
#include "engine/sprites/SpriteLibrary.h"
#include "tests/game/items/gui/ScreenFixture.h"

namespace Emberwild::Testing {
namespace {

// Replaces the fixture's database with the shipped one. This happens in the constructor, which
// GoogleTest runs before SetUp.
class ShippedScreenTest : public ScreenTest {
protected:
    ShippedScreenTest() { database = Content::LoadShippedItemDatabase(); }
};

// The predicate gets the colour of each pixel, and the result is the number of pixels for which it
// holds.
int CountPixels(const Engine::SpriteImage& image, auto&& predicate) {
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) count += predicate(image.GetPixel(x, y)) ? 1 : 0;
    return count;
}

TEST_F(ShippedScreenTest, ThePlayersGridsAndOneGridPerEquipmentPlaceAreBound) {
    ASSERT_TRUE(database);
    EXPECT_EQ(screen.EquipmentList, (std::vector<std::string>{"Head", "Torso", "Legs", "Feet"}));
    EXPECT_EQ(Grid("Inventory").Slots().size(), 24u);
    EXPECT_EQ(Grid("Hotbar").Slots().size(), 6u);
    // The loop variable has to stay a reference: its address minus the start of the vector gives
    // the index of the matching equipment holder. For "Legs" that is 2. A copy would have an
    // unrelated address.
    for (const std::string& place : screen.EquipmentList) {
        SCOPED_TRACE(place);
        ASSERT_EQ(Grid(place).Slots().size(), 1u);
        const GUISystem::Slot& slot = SlotOf(place, 0);
        EXPECT_EQ(slot.m_RequiredCategories, (std::vector<std::string>{"Clothing"}));
        EXPECT_EQ(slot.m_RequiredProperties, (std::vector<std::string>{"Worn On " + place}));
        EXPECT_EQ(slot.ItemHolder,
                  inventory->GetEquipmentHolders().at(static_cast<std::size_t>(&place - screen.EquipmentList.data())));
    }
    // Index 23 is the last of the 24 slots, so this reaches the end of the grid and finds it
    // empty.
    EXPECT_EQ(HolderOf("Inventory", 23).CurrentItem(), nullptr);
    EXPECT_EQ(Grid("Inventory").Holders(), inventory->InventoryHolders());
}

TEST_F(ShippedScreenTest, EveryShippedPieceFitsExactlyOneEquipmentPlace) {
    for (const ItemCategory& category : database->Categories())
        for (const auto& item : category.Items()) {
            SavableItem piece(item, 1);
            int places = 0;
            for (const std::string& place : screen.EquipmentList) places += SlotOf(place, 0).AllowsItem(piece) ? 1 : 0;
            // An item with "Defense" must fit one place, and any other item none. A piece whose
            // "Worn On" property is missing gives 0, and one with two of them gives 2, so both
            // mistakes fail here.
            EXPECT_EQ(places, piece.HasProperty("Defense") ? 1 : 0) << item->Name();
        }
}

TEST_F(ShippedScreenTest, AHelmetDraggedOntoTheFeetGoesBackAndOntoTheHeadStays) {
    OpenInventory();
    Put("Inventory", 0, "Iron Helmet", 1);
    // A refused drop must leave the helmet in its source slot and the target empty. The second
    // drag starts from that same slot, so it depends on the helmet having gone back.
    MouseDrag(Center("Inventory", 0), Center("Feet", 0));
    EXPECT_EQ(NameIn("Inventory", 0), "Iron Helmet");
    EXPECT_FALSE(HolderOf("Feet", 0).HasItem());
    MouseDrag(Center("Inventory", 0), Center("Head", 0));
    EXPECT_EQ(NameIn("Head", 0), "Iron Helmet");
}

TEST_F(ShippedScreenTest, SlotsDrawTheGeneratedIconsThroughTheWidgetData) {
    Put("Hotbar", 0, "Wood", 3);
    // The frame has to run after the item is put in, so that the draw list is built from the
    // updated slot.
    Frame();
    std::vector<Engine::UIDrawItem> drawn = screen.Root->GetComponent<Engine::Canvas>()->BuildDrawList();
    auto icon = std::find_if(drawn.begin(), drawn.end(), [](const auto& d) { return d.sprite == "Icons/Wood"; });
    ASSERT_NE(icon, drawn.end());
    EXPECT_TRUE(Engine::SpriteLibrary::Has("Icons/Wood"));
    // The stack of three shows as a text run "x3", which is looked for separately from the sprite.
    auto text = std::find_if(drawn.begin(), drawn.end(), [](const auto& d) {
        return d.kind == Engine::UIDrawItem::Kind::Text && !d.runs.empty() && d.runs[0].text == "x3";
    });
    EXPECT_NE(text, drawn.end());
}

TEST_F(ShippedScreenTest, TheCloseButtonShowsWhileOpenAndClosesTheInventory) {
    EXPECT_FALSE(screen.CloseButton->activeSelf());
    OpenInventory();
    ASSERT_TRUE(screen.CloseButton->activeSelf());
    Click(screen.CloseButton->GetComponent<Engine::RectTransform>()->rect().center());
    EXPECT_TRUE(inventory->IsClosed());
    EXPECT_FALSE(screen.CloseButton->activeSelf());
}

TEST(InventoryScreenTest, TheControllerGetsAsManyHoldersAsTheScreenHasSlots) {
    Engine::HeadlessLoop loop;
    // The sizes 30 and 4 differ from the 24 and 6 slots of the fixture's screen, so a controller
    // that took fixed counts would fail.
    auto screen = Content::InventoryScreen::Build(
        {.Database = Content::LoadShippedItemDatabase(), .InventorySize = 30, .HotbarSize = 4});
    InventoryController* inventory = Content::InventoryScreen::CreateController(screen);
    loop.Step();
    EXPECT_EQ(inventory->InventoryHolders().size(), 30u);
    EXPECT_EQ(inventory->HotbarHolders().size(), 4u);
    EXPECT_EQ(screen.Controller->GetContainer("Inventory")->Slots().size(), 30u);
    EXPECT_EQ(screen.Controller->GetContainer("Hotbar")->Slots().size(), 4u);
}

TEST(InventoryScreenTest, TheShippedScreenBuildsOpensAndClosesWithoutAComplaint) {
    Engine::HeadlessLoop loop;
    Engine::LogCapture log;
    auto screen = Content::InventoryScreen::Build({.Database = Content::LoadShippedItemDatabase()});
    InventoryController* inventory = Content::InventoryScreen::CreateController(screen);
    loop.Step();
    // Closed comes last because the final check expects the window content to be inactive. Each
    // state gets 0.6 seconds of loop time before the next one.
    for (InventoryState state : {InventoryState::Normal, InventoryState::Loot, InventoryState::Closed}) {
        inventory->SetState.Try(state);
        loop.StepSeconds(0.6);
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error), 0)
        << (log.entries().empty() ? "" : log.entries().front().text);
    EXPECT_FALSE(screen.InventoryWindow->content->activeSelf());
}

TEST(ItemIconPainterTest, EveryShippedItemGetsItsOwnIconWithAShapeAndALetter) {
    auto database = Content::LoadShippedItemDatabase();
    ASSERT_TRUE(database);
    // Registering comes first, as the loop below looks the icons up in the sprite library by the
    // name each item carries.
    EXPECT_EQ(Content::ItemIconPainter::RegisterIcons(*database), database->GetItemCount());
    std::set<std::vector<std::uint8_t>> distinct;
    for (const ItemCategory& category : database->Categories())
        for (const auto& item : category.Items()) {
            SCOPED_TRACE(item->Name());
            auto icon = Engine::SpriteLibrary::Find(item->Icon());
            ASSERT_TRUE(icon);
            EXPECT_EQ(icon->width, Content::ItemIconPainter::kIconSize);
            EXPECT_EQ(icon->GetPixel(0, 0).a, 0.0f) << "the corner stays clear";
            EXPECT_GT(CountPixels(*icon, [](Engine::Color c) { return c.a > 0.99f; }), 1000) << "a solid shape";
            EXPECT_GT(CountPixels(*icon, [](Engine::Color c) { return c.r > 0.95f && c.g > 0.95f && c.b > 0.95f; }), 20)
                << "a white letter";
            // The set keeps equal pixel data once, so two items with the same picture make its
            // size smaller than the item count.
            distinct.insert(icon->rgba);
        }
    EXPECT_EQ(static_cast<int>(distinct.size()), database->GetItemCount());
}

TEST(ItemIconPainterTest, IconsCarryTheInitialsOfTheFirstTwoWords) {
    struct Case {
        const char* name;
        const char* initials;
    };
    // The third word is ignored, lower case is raised, a double space doesn't count as an empty
    // word, and an empty name gives no initials.
    for (Case c : {Case{"Wood", "W"}, Case{"Stone Axe", "SA"}, Case{"Wooden Door Frame", "WD"},
                   Case{"iron  ingot", "II"}, Case{"", ""}})
        EXPECT_EQ(Content::ItemIconPainter::Initials(c.name), c.initials) << c.name;
}

TEST(ItemIconPainterTest, TheShapeFollowsTheCategory) {
    auto shapeOf = [](const char* category) {
        ItemData item(ItemDataDef{.Name = "Q"});
        item.SetCategory(category);
        return Content::ItemIconPainter::Paint(item, 32);
    };
    // A circle leaves the area near the corners clear, a brick its top and bottom, a square neither.
    Engine::SpriteImage circle = shapeOf("Resources"), brick = shapeOf("Building"), square = shapeOf("Placeables");
    // In a 32 pixel icon the point (4, 4) lies about 17 pixels from the centre, outside even a
    // circle that touches the edges, while a square can still cover it.
    EXPECT_EQ(circle.GetPixel(4, 4).a, 0.0f);
    EXPECT_GT(square.GetPixel(4, 4).a, 0.9f);
    // The brick is wider than high: the middle of its top is clear, while a point near its left
    // edge is filled.
    EXPECT_EQ(brick.GetPixel(16, 4).a, 0.0f);
    EXPECT_GT(brick.GetPixel(3, 16).a, 0.9f);
}

} // namespace
} // namespace Emberwild::Testing
