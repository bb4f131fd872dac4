/*
 * Feeds JSON text to the item database loader and checks the database it builds and the log lines
 * it writes. Three outcomes are told apart: good data loads with an empty log, malformed data
 * gives a null database and a single error, and data that is well formed but inconsistent loads
 * with one warning per problem. Each test holds a LogCapture from before the load, so the lines
 * written while loading can be compared afterwards.
 */
#include "game/items/ItemDatabaseLoader.h"

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "tests/game/items/LogTexts.h"

namespace Emberwild {
namespace {

using ItemProperty::Type;

// Ids run on across categories in the order written here: Ore 0, Ingot 1, Gun 2, Soup 3. Some
// values are chosen for the checks below: Gun leaves out stackSize, and its Magazine has a current
// of 40 above its max of 12. Moving or inserting an item changes the ids the test expects.
const char* kSmallDatabase = R"({
  "itemProperties": [{"name": "Durability", "type": "Float"}, {"name": "Burn Result", "type": "String"},
                     {"name": "Consume Sound", "type": "Sound"}, {"name": "Magazine", "type": "IntRange"}],
  "categories": [
    {"name": "Resources", "items": [
      {"name": "Ore", "stackSize": 30, "worldObject": "Ore",
       "properties": [{"name": "Burn Result", "type": "String", "value": "Ingot"}]},
      {"name": "Ingot", "displayName": "Iron Ingot", "stackSize": 20, "purchase": {"price": 30, "amount": 5}}
    ]},
    {"name": "Tools", "items": [
      {"name": "Gun", "craftable": true, "descriptions": ["{0} | {1}"],
       "properties": [{"name": "Durability", "type": "Float", "current": 80, "default": 100},
                      {"name": "Magazine", "type": "IntRange", "current": 40, "min": 0, "max": 12}],
       "recipe": {"duration": 12, "requires": [{"name": "Ingot", "amount": 3}]}},
      {"name": "Soup", "properties": [{"name": "Consume Sound", "type": "Sound", "value": "Sounds/Eat"}]}
    ]}
  ]
})";

TEST(ItemDatabaseLoader, ReadsCategoriesItemsPropertiesRecipesAndPurchases) {
    Engine::LogCapture log;
    auto database = ItemDatabaseLoader::LoadFromText(kSmallDatabase, "small.json");
    ASSERT_NE(database, nullptr);
    // The message is built only when the check fails, so front() is reached only with at least one
    // entry in the log.
    EXPECT_TRUE(log.entries().empty()) << Testing::Texts(log).front();
    ASSERT_EQ(database->Categories().size(), 2u);
    EXPECT_EQ(database->ItemProperties().size(), 4u);

    ItemDataPtr gun;
    ASSERT_TRUE(database->FindItemByName("Gun", gun));
    // Gun is the first item of the second category, so its id shows that counting does not restart
    // per category.
    EXPECT_EQ(gun->Id(), 2);
    EXPECT_EQ(gun->Category(), "Tools");
    // The text gives Gun no stackSize, so this is the default of 1. The craftable flag is written
    // out, while buildable is left out and reads as false.
    EXPECT_EQ(gun->StackSize(), 1);
    EXPECT_TRUE(gun->IsCraftable());
    EXPECT_FALSE(gun->IsBuildable());
    ASSERT_EQ(gun->PropertyValues().size(), 2u);
    // The JSON keys current and default become the two numbers of the Float record, in that order.
    EXPECT_EQ(gun->PropertyValues()[0]->Float(), ItemProperty::Float(80, 100));
    EXPECT_EQ(gun->PropertyValues()[1]->IntRange().Current(), 12) << "authored current is clamped to the range";
    ASSERT_NE(gun->Recipe(), nullptr);
    EXPECT_EQ(gun->Recipe()->Duration(), 12);
    EXPECT_EQ(gun->Recipe()->RequiredItems()[0].Name(), "Ingot");
    EXPECT_EQ(gun->Recipe()->RequiredItems()[0].Amount(), 3);
    // An item without a purchase block has a null pointer here, not a purchase with a price of
    // zero, so callers must test it before use.
    EXPECT_EQ(gun->Purchase(), nullptr);

    ItemDataPtr ingot, soup;
    ASSERT_TRUE(database->FindItemByName("Ingot", ingot));
    // Ingot authors a displayName that differs from its name; lookups still go by the plain name.
    EXPECT_EQ(ingot->DisplayName(), "Iron Ingot");
    ASSERT_NE(ingot->Purchase(), nullptr);
    EXPECT_EQ(ingot->Purchase()->Price(), 30);
    EXPECT_EQ(ingot->Purchase()->Amount(), 5);
    ASSERT_TRUE(database->FindItemByName("Soup", soup));
    EXPECT_EQ(soup->PropertyValues()[0]->Sound().Path, "Sounds/Eat");
}

// One bad field anywhere refuses the whole database: the loader returns null, not a database
// without the faulty item. It also stops at a single error line, so a text with several mistakes
// would not flood the log.
TEST(ItemDatabaseLoader, RejectsMalformedDataWithOneErrorLine) {
    // Each row pairs a text holding one mistake with a fragment of the message it must produce.
    // Field names are matched with their case, so "stacksize" is reported as unknown and does not
    // quietly fall back to the default of 1. Numbers are checked for kind as well as range: 2.5 is
    // not whole, 0 is too small, and 99999999999 does not fit a 32-bit int.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"not json", "is not valid JSON"},
        {R"([1, 2])", "root: expected an object"},
        {R"({"categories": [{"items": []}]})", "missing 'name'"},
        {R"({"categories": [{"name": "A", "items": [{"name": ""}]}]})", "an item needs a name"},
        {R"({"categories": [{"name": "A", "items": [{"name": "X", "stackSize": 0}]}]})", "'stackSize' must be 1"},
        {R"({"categories": [{"name": "A", "items": [{"name": "X", "stackSize": 2.5}]}]})", "must be a whole number"},
        {R"({"categories": [{"name": "A", "items": [{"name": "X", "stacksize": 5}]}]})", "unknown field 'stacksize'"},
        {R"({"categories": [{"name": "A", "items": [{"name": "X", "properties": [{"name": "P", "type": "Colour"}]}]}]})",
         "unknown property type 'Colour'"},
        {R"({"categories": [{"name": "A", "items": [{"name": "X", "properties": [{"name": "P", "type": "Float", "current": 1}]}]}]})",
         "missing 'default'"},
        {R"({"categories": [{"name": "A", "items": [{"name": "X", "properties": [{"name": "P", "type": "IntRange", "current": 1, "min": 5, "max": 2}]}]}]})",
         "'min' is above 'max'"},
        {R"({"categories": [{"name": "A", "items": [{"name": "X", "recipe": {"duration": 0}}]}]})",
         "'duration' must be"},
        {R"({"categories": [{"name": "A", "items": [{"name": "X", "recipe": {"requires": [{"name": "Y", "amount": 0}]}}]}]})",
         "'amount' must be 1 or more"},
        {R"({"categories": [{"name": "A", "items": [{"name": "X", "purchase": {"price": -5}}]}]})", "a purchase needs"},
        {R"({"categories": [{"name": "A", "items": [{"name": "X", "craftable": "yes"}]}]})", "must be true or false"},
        {R"({"categories": [{"name": "A", "items": [{"name": "X", "stackSize": 99999999999}]}]})", "out of range"},
    };
    for (const auto& [text, problem] : cases) {
        Engine::LogCapture log;
        EXPECT_EQ(ItemDatabaseLoader::LoadFromText(text, "bad.json"), nullptr) << text;
        // An ASSERT, because the lines below index entry 0. It ends the whole test, so rows after
        // the first one with a wrong line count are not tried.
        ASSERT_EQ(log.entries().size(), 1u) << text;
        EXPECT_EQ(log.entries()[0].level, Engine::LogLevel::Error);
        // The error must name the source passed to LoadFromText, which is how an author finds the
        // file at fault.
        EXPECT_NE(log.entries()[0].text.find("bad.json"), std::string::npos) << log.entries()[0].text;
        EXPECT_NE(log.entries()[0].text.find(problem), std::string::npos) << log.entries()[0].text;
    }
}

// Unlike the malformed cases, every field here can be read; what fails is the agreement between
// items, recipes and the property catalogue. The loader keeps all three items, including the
// second Ore, and leaves the problems to the log.
TEST(ItemDatabaseLoader, BrokenIntegrityLoadsWithAWarningPerProblem) {
    Engine::LogCapture log;
    auto database = ItemDatabaseLoader::LoadFromText(R"({
      "itemProperties": [{"name": "Durability", "type": "Int"}],
      "categories": [{"name": "A", "items": [
        {"name": "Axe", "craftable": true, "properties": [{"name": "Durability", "type": "Int", "current": 5, "default": 5}]},
        {"name": "Ore", "properties": [{"name": "Burn Result", "type": "String", "value": "Gold"}],
         "recipe": {"requires": [{"name": "Pebble", "amount": 1}]}},
        {"name": "Ore"}
      ]}]})",
                                                     "loose.json");
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->GetItemCount(), 3);
    // Listed in the order the loader reports them, since the loop below compares by index. One
    // property can cause two lines: Ore's Burn Result is missing from the catalogue, and its value
    // Gold also names no item.
    std::vector<std::string> expected{
        "readers expect Float",        // Durability authored as Int
        "craftable but has no recipe", // Axe
        "'Burn Result' is not in the property catalogue",
        "burn result 'Gold' is not an item",
        "recipe needs 'Pebble'",
        "duplicate name",
    };
    // Equal sizes are required before the loop, which uses the same index for both lists. It also
    // rules out extra warnings that the fragments alone would miss.
    ASSERT_EQ(log.entries().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.entries()[i].level, Engine::LogLevel::Warning);
        EXPECT_NE(log.entries()[i].text.find(expected[i]), std::string::npos) << log.entries()[i].text;
    }
}

TEST(ItemDatabaseLoader, MissingFileIsAnError) {
    Engine::LogCapture log;
    // A file that cannot be opened ends like malformed text, with a null database and one error,
    // and the message carries the path that was asked for.
    EXPECT_EQ(ItemDatabaseLoader::LoadFromFile("/nonexistent/items.json"), nullptr);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_NE(log.entries()[0].text.find("Cannot open /nonexistent/items.json"), std::string::npos);
}

} // namespace
} // namespace Emberwild
