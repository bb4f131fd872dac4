/*
 * Checks the shipped item database as the game reads it: stable ids, property kinds, smelting
 * chains, recipes and formatted descriptions. The suite loads the database once, keeps the log
 * lines of that load, and shares both between the tests. Most tests walk the categories and their
 * items, wrapping an item in a SavableItem when they need its properties as an instance sees them.
 * A failed load stops each test at its first assertion.
 */
#include "content/items/ShippedItemDatabase.h"

#include <gtest/gtest.h>

#include <set>

#include "game/items/ItemDatabaseCheck.h"
#include "game/items/SavableItem.h"
#include "engine/core/LogCapture.h"
#include "tests/game/items/LogTexts.h"

namespace Emberwild {
namespace {

using ItemProperty::Type;

// Holds the database in static members, so the tests must only read it; a change made by one would
// show in those that run after it.
class ShippedItems : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The capture lives only for this function, so its texts are copied into a static member
        // for the first test to examine.
        Engine::LogCapture log;
        s_Database = Content::LoadShippedItemDatabase();
        s_LoadLog = Testing::Texts(log);
    }
    static void TearDownTestSuite() { s_Database.reset(); }

    // An unknown name fails the test but doesn't stop it, and the caller then gets a null pointer.
    ItemDataPtr Item(const std::string& name) const {
        ItemDataPtr item;
        EXPECT_TRUE(s_Database->FindItemByName(name, item)) << name;
        return item;
    }

    static inline std::shared_ptr<ItemDatabase> s_Database;
    static inline std::vector<std::string> s_LoadLog;
};

TEST_F(ShippedItems, LoadsWithoutAnyLogLineOrIntegrityProblem) {
    ASSERT_NE(s_Database, nullptr);
    // GoogleTest evaluates the streamed message only when the check fails, so front() isn't called
    // on an empty list.
    EXPECT_TRUE(s_LoadLog.empty()) << s_LoadLog.front();
    EXPECT_EQ(ItemDatabaseCheck::FindProblems(*s_Database), std::vector<std::string>{});
}

// Saves and network messages carry these numbers: a content edit that moves
// an item breaks every existing save, so new items go after these.
TEST_F(ShippedItems, EveryItemKeepsItsId) {
    ASSERT_NE(s_Database, nullptr);
    const std::vector<std::pair<int, std::string>> pinned{
        {0, "Wood"},
        {1, "Stone"},
        {2, "Fibre"},
        {3, "Cloth"},
        {4, "Leather"},
        {5, "Iron Ore"},
        {6, "Copper Ore"},
        {7, "Iron Ingot"},
        {8, "Copper Ingot"},
        {9, "Rope"},
        {10, "Nails"},
        {11, "Charcoal"},
        {12, "Raw Meat"},
        {13, "Cooked Meat"},
        {14, "Berries"},
        {15, "Apple"},
        {16, "Canned Beans"},
        {17, "Water Bottle"},
        {18, "Bandage"},
        {19, "Medkit"},
        {20, "Stone Axe"},
        {21, "Stone Pickaxe"},
        {22, "Iron Axe"},
        {23, "Iron Pickaxe"},
        {24, "Building Hammer"},
        {25, "Torch"},
        {26, "Machete"},
        {27, "Bow"},
        {28, "Arrow"},
        {29, "Spear"},
        {30, "Pistol"},
        {31, "Pistol Ammo"},
        {32, "Leather Hat"},
        {33, "Leather Jacket"},
        {34, "Leather Pants"},
        {35, "Leather Boots"},
        {36, "Iron Helmet"},
        {37, "Iron Chestplate"},
        {38, "Campfire"},
        {39, "Furnace"},
        {40, "Anvil"},
        {41, "Storage Box"},
        {42, "Sleeping Bag"},
        {43, "Lamp"},
        {44, "Wooden Foundation"},
        {45, "Wooden Wall"},
        {46, "Wooden Doorway"},
        {47, "Wooden Door"},
        {48, "Wooden Window"},
        {49, "Wooden Floor"},
        {50, "Wooden Stairs"},
        {51, "Wooden Roof"},
        {52, "Stone Foundation"},
        {53, "Stone Wall"},
        {54, "Wooden Pillar"},
    };
    // The exact count makes the table complete: a new item fails here until it is added with its
    // id. With ids 0 to 54 the database must hold 55 items.
    EXPECT_EQ(s_Database->GetItemCount(), static_cast<int>(pinned.size()));
    for (const auto& [id, name] : pinned) {
        ItemDataPtr item;
        ASSERT_TRUE(s_Database->FindItemById(id, item)) << id;
        EXPECT_EQ(item->Name(), name) << "id " << id;
    }
}

// Works in both directions. A property with an expected kind must have that kind on each item
// carrying it, and each name in the list below must occur on at least one item.
TEST_F(ShippedItems, ReadersFindTheKindsTheyExpect) {
    ASSERT_NE(s_Database, nullptr);
    std::set<std::string> names;
    for (const auto& category : s_Database->Categories())
        for (const auto& item : category.Items())
            for (const auto& value : item->PropertyValues()) {
                names.insert(value->Name());
                // Properties without an expected kind are skipped, though their names are still
                // collected.
                if (auto kind = ItemDatabaseCheck::ExpectedKind(value->Name())) {
                    EXPECT_EQ(value->Type(), *kind) << item->Name() << " / " << value->Name();
                }
            }
    for (const char* used : {"Durability", "Defense", "Can Consume", "Health Change", "Thirst Change", "Hunger Change",
                             "Consume Sound", "Magazine", "Disable Underwear", "Is Placeable", "Allows Building",
                             "Fuel Time", "Burn Time", "Burn Result", "Can Dismantle", "Can Aim"})
        EXPECT_TRUE(names.contains(used)) << used << " is read by the game but no item carries it";
}

TEST_F(ShippedItems, SmeltingChainsEndInRealItems) {
    ASSERT_NE(s_Database, nullptr);
    const std::vector<std::pair<std::string, std::string>> chains{
        {"Raw Meat", "Cooked Meat"}, {"Iron Ore", "Iron Ingot"}, {"Copper Ore", "Copper Ingot"}, {"Wood", "Charcoal"}};
    for (const auto& [input, result] : chains) {
        SavableItem item(Item(input), 1);
        ASSERT_TRUE(item.HasProperty("Burn Time")) << input;
        EXPECT_GT(item.GetPropertyValue("Burn Time")->Float().Default(), 0) << input;
        // The result is stored as an item name and not as an id, so renaming an ingot or the
        // charcoal also means changing this property on its input.
        EXPECT_EQ(item.GetPropertyValue("Burn Result")->String(), result);
    }
    // Wood stands in both lists: it burns as fuel and can itself be turned into charcoal.
    for (const char* fuel : {"Wood", "Charcoal", "Fibre"})
        EXPECT_GT(SavableItem(Item(fuel), 1).GetPropertyValue("Fuel Time")->Float().Current(), 0) << fuel;
}

TEST_F(ShippedItems, CraftablesHaveRecipesAndWearablesCanBreak) {
    ASSERT_NE(s_Database, nullptr);
    for (const auto& category : s_Database->Categories())
        for (const auto& item : category.Items()) {
            if (item->IsCraftable()) {
                EXPECT_NE(item->Recipe(), nullptr) << item->Name();
            }
            if (item->IsBuildable()) {
                EXPECT_NE(item->Recipe(), nullptr) << item->Name() << " needs its materials";
            }
            bool wearable = false;
            // "Defense" is what marks an item as wearable here; its category plays no part. Such
            // an item must also carry "Durability".
            for (const auto& value : item->PropertyValues()) wearable = wearable || value->Name() == "Defense";
            if (!wearable) continue;
            SavableItem worn(item, 1);
            EXPECT_TRUE(worn.HasProperty("Durability")) << item->Name();
        }
    for (const char* placeable : {"Campfire", "Furnace", "Anvil", "Storage Box", "Sleeping Bag", "Lamp"}) {
        auto item = Item(placeable);
        EXPECT_TRUE(SavableItem(item, 1).HasProperty("Is Placeable")) << placeable;
        // Besides the property, a placeable has to name the world object it turns into.
        EXPECT_FALSE(item->WorldObject().empty()) << placeable;
    }
    EXPECT_TRUE(SavableItem(Item("Building Hammer"), 1).HasProperty("Allows Building"));
}

TEST_F(ShippedItems, EveryDescriptionFormatsWithoutALogLine) {
    ASSERT_NE(s_Database, nullptr);
    // This capture starts after the load, so it sees only what formatting the descriptions writes.
    Engine::LogCapture log;
    for (const auto& category : s_Database->Categories())
        for (const auto& item : category.Items()) {
            SavableItem instance(item, 1);
            for (std::size_t i = 0; i < item->Descriptions().size(); ++i)
                EXPECT_FALSE(instance.GetDescription(static_cast<int>(i)).empty()) << item->Name() << " #" << i;
        }
    EXPECT_TRUE(log.entries().empty()) << Testing::Texts(log).front();
    // Index 1 is the second description, whose placeholders are filled from the item's own
    // properties: 12 for Defense and 120 for Durability.
    EXPECT_EQ(SavableItem(Item("Leather Jacket"), 1).GetDescription(1), "Defense: 12% | Durability: 120");
}

} // namespace
} // namespace Emberwild
