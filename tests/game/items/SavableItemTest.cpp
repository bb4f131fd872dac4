/*
 * Checks one stack of an item from creation to destruction. An item made from a definition is
 * ready at once and works on its own clones of the property values, whose changes it passes on
 * through PropertyChanged. An item made by FromStored stays uninitialised until OnLoad finds its
 * definition in a database by id. Failures are logged and answered with empty results, so several
 * tests compare the log with the exact text.
 */
#include "game/items/SavableItem.h"

#include <gtest/gtest.h>

#include "tests/game/items/ItemFixtures.h"
#include "engine/core/LogCapture.h"
#include "tests/game/items/LogTexts.h"

namespace Emberwild {
namespace {

using ItemProperty::Float;
using ItemProperty::Type;
using Testing::Durability;
using Testing::MakeItem;

const std::string kNotInitialized =
    "[SavableItem] - This SavableItem is not initialized, probably it was loaded and not initialized! (call OnLoad() "
    "after loading / deserializing).";

TEST(SavableItem, StackIsClampedToOneAndTheStackSize) {
    auto data = MakeItem("Arrow", 10);
    // Each pair is the amount asked for and the amount held, with a stack size of 10: 25 is cut to
    // 10, and 0 and -3 are raised to 1. A new item therefore never starts out empty.
    const std::vector<std::pair<int, int>> cases{{25, 10}, {10, 10}, {4, 4}, {1, 1}, {0, 1}, {-3, 1}};
    for (auto [asked, held] : cases) EXPECT_EQ(SavableItem(data, asked).CurrentInStack(), held) << asked;
}

TEST(SavableItem, WritingTheStackStoresUncheckedAndAlwaysSends) {
    SavableItem item(MakeItem("Arrow", 10), 3);
    int sent = 0;
    item.StackChanged.AddListener([&] { ++sent; });
    // The setter does not clamp as the constructor does: 40 is kept although the stack size is 10,
    // so callers must check the limit themselves. Writing the same 40 again sends StackChanged
    // again.
    item.SetCurrentInStack(40);
    item.SetCurrentInStack(40);
    EXPECT_EQ(item.CurrentInStack(), 40);
    EXPECT_EQ(sent, 2);
}

TEST(SavableItem, ItemsOfOneDefinitionOwnSeparateValues) {
    auto data = MakeItem("Axe", 1, {Durability(60, 60)});
    SavableItem first(data, 1);
    SavableItem second(data, 1);
    int firstSent = 0, secondSent = 0;
    first.PropertyChanged.AddListener([&](ItemProperty::Value& value) {
        EXPECT_EQ(value.Name(), "Durability");
        ++firstSent;
    });
    second.PropertyChanged.AddListener([&](ItemProperty::Value&) { ++secondSent; });

    // Wears down the first axe alone. The second axe and the definition must stay at 60, or using
    // one item would change every later one made from the same definition.
    first.GetPropertyValue("Durability")->SetValue(Type::Float, Float(59, 60), true);

    EXPECT_EQ(first.GetPropertyValue("Durability")->Float().Current(), 59);
    EXPECT_EQ(second.GetPropertyValue("Durability")->Float().Current(), 60);
    EXPECT_EQ(data->PropertyValues()[0]->Float().Current(), 60);
    EXPECT_EQ(firstSent, 1);
    EXPECT_EQ(secondSent, 0);
}

TEST(SavableItem, CustomValuesAreClonedNotShared) {
    ItemProperty::ValueList custom{Durability(12, 60)};
    SavableItem item(MakeItem("Axe", 1, {Durability(60, 60)}), 1, &custom);
    EXPECT_EQ(item.GetPropertyValue("Durability")->Float().Current(), 12);
    // Compares pointers, not contents. If the caller's value were shared, a later change to it
    // would alter the item.
    EXPECT_NE(item.GetPropertyValue("Durability"), custom[0]);
}

TEST(SavableItem, PropertyLookupsTakeTheFirstExactMatch) {
    auto fuel = ItemProperty::Value::Make("Fuel Time", Type::Float, Float(15, 15));
    auto other = ItemProperty::Value::Make("Fuel Time", Type::Float, Float(99, 99));
    // Two properties share a name; the lookup returns the one listed first, with 15.
    SavableItem item(MakeItem("Wood", 50, {fuel, other}), 1);
    std::shared_ptr<ItemProperty::Value> found;
    EXPECT_TRUE(item.FindPropertyValue("Fuel Time", found));
    EXPECT_EQ(found->Float().Current(), 15);
    EXPECT_FALSE(item.HasProperty("fuel time"));
    // found still points at the fuel value from above, so the null check shows that a failed
    // lookup clears it.
    EXPECT_FALSE(item.FindPropertyValue("Burn Time", found));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(item.GetPropertyValue("Burn Time"), nullptr);
}

TEST(SavableItem, DescriptionsFormatTheValuesInOrder) {
    Engine::LogCapture log;
    auto defense = ItemProperty::Value::Make("Defense", Type::Int, ItemProperty::Int(12, 12));
    // Placeholders count the property values in order: {0} is Defense with 12 and {1} is
    // Durability, which prints its current 80. Doubled braces stand for single ones, so {{worn}}
    // comes out as {worn}. The second description asks for {2}, which two values cannot fill.
    SavableItem item(MakeItem("Jacket", 1, {defense, Durability(80, 120)}, {"Defense {0}%, {{worn}} {1}", "Needs {2}"}),
                     1);
    EXPECT_EQ(item.GetDescription(0), "Defense 12%, {worn} 80");
    // An index outside the list of descriptions gives an empty text and no log line, in contrast
    // to the bad placeholder below.
    EXPECT_EQ(item.GetDescription(5), "");
    EXPECT_EQ(item.GetDescription(-1), "");
    // Has to come before the failing description, which writes the one expected error.
    EXPECT_TRUE(log.entries().empty());

    EXPECT_EQ(item.GetDescription(1), "");
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, Engine::LogLevel::Error);
    EXPECT_EQ(log.entries()[0].text,
              "[SavableItem] - You tried to access a property through the item description, but the property doesn't "
              "exist. The item name is: Jacket");
}

TEST(SavableItem, StoredItemReportsNothingUntilLoaded) {
    Engine::LogCapture log;
    auto stored = MakeItem("Axe", 1);
    stored->SetId(0);
    // The stored durability is handed over here but stays out of reach until OnLoad has run.
    auto item = SavableItem::FromStored(stored, 1, {Durability(30, 60)});
    EXPECT_FALSE(item->Initialized());
    EXPECT_FALSE(item->HasProperty("Durability"));
    EXPECT_EQ(item->GetPropertyValue("Durability"), nullptr);
    // HasProperty and GetPropertyValue each write the notice; asking Initialized does not.
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].text, kNotInitialized);
}

TEST(SavableItem, OnLoadBindsToTheDatabaseDefinitionById) {
    Engine::LogCapture log;
    ItemDatabase database({ItemCategory("Tools", {MakeItem("Stick"), MakeItem("Axe", 1, {Durability(60, 60)})})});
    // The stored name differs from the database name on purpose. Id 1 leads to Axe, and the item
    // takes over that name, so renaming a definition does not break saved items while reordering
    // definitions would.
    auto stored = MakeItem("Axe (old)", 1);
    stored->SetId(1);
    auto item = SavableItem::FromStored(stored, 1, {Durability(30, 60)});
    item->OnLoad(&database);
    // A second load must leave one subscription per value, or the single change below would be
    // reported twice.
    item->OnLoad(&database);
    ASSERT_TRUE(item->Initialized());
    EXPECT_EQ(item->Name(), "Axe");
    int sent = 0;
    item->PropertyChanged.AddListener([&](ItemProperty::Value&) { ++sent; });
    item->GetPropertyValue("Durability")->SetValue(Type::Float, Float(29, 60), true);
    EXPECT_EQ(sent, 1) << "loading twice must not subscribe twice";
    EXPECT_TRUE(log.entries().empty());
}

TEST(SavableItem, OnLoadFailuresAreLogged) {
    Engine::LogCapture log;
    ItemDatabase database({ItemCategory("Tools", {MakeItem("Stick")})});
    auto stored = MakeItem("Ghost", 1);
    // The database has one item, with id 0, so 7 finds nothing. The message names Ghost although
    // the search went by id.
    stored->SetId(7);
    auto item = SavableItem::FromStored(stored, 1, {});
    item->OnLoad(nullptr);
    item->OnLoad(&database);
    EXPECT_FALSE(item->Initialized());
    // Compares the whole sequence: each failed load adds one line and leaves the item
    // uninitialised, so loading can be tried again.
    EXPECT_EQ(Testing::Texts(log),
              (std::vector<std::string>{
                  "[SavableItem] - This item couldn't be initialized and will not function properly. The "
                  "item database provided is null!",
                  "[SavableItem] - This item couldn't be initialized and will not function properly. No "
                  "item with the name Ghost was found in the database!"}));
}

TEST(SavableItem, NoDefinitionLeavesAnEmptyUninitialisedItem) {
    // Without a definition there is no stack size to clamp against; the item must still be safe to
    // query and gives -1 and empty texts.
    SavableItem item(nullptr, 5);
    EXPECT_FALSE(item.Initialized());
    EXPECT_EQ(item.Id(), -1);
    EXPECT_EQ(item.Name(), "");
    EXPECT_EQ(item.GetDescription(0), "");
}

TEST(SavableItem, DestroyedItemNoLongerListensToValuesKeptElsewhere) {
    std::shared_ptr<ItemProperty::Value> kept;
    {
        // The inner block ends the item's life while kept still owns one of its values. The item
        // has to unsubscribe in its destructor, or the write below would call a listener bound to
        // freed memory.
        SavableItem item(MakeItem("Axe", 1, {Durability(60, 60)}), 1);
        kept = item.GetPropertyValue("Durability");
    }
    kept->SetValue(Type::Float, Float(1, 60), true); // must not call into the freed item
    EXPECT_EQ(kept->Float().Current(), 1);
}

} // namespace
} // namespace Emberwild
