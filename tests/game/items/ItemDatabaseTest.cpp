/*
 * Checks lookups in a database built straight from categories, without the JSON loader. Items are
 * numbered in one flat sequence across categories, and the lookups by id and by name fill an out
 * parameter and return whether they found something. The shared fixture holds two items named Axe
 * that differ in their craftable flag and recipe duration, so the result tells which of them a
 * lookup picked.
 */
#include "game/items/ItemDatabase.h"

#include <gtest/gtest.h>

#include "tests/game/items/ItemFixtures.h"

namespace Emberwild {
namespace {

using Testing::MakeItem;

// The craftable flag and the recipe are set independently, so an item can carry a recipe and still
// not be craftable. The duration serves as a marker to tell two recipes apart.
std::shared_ptr<ItemData> WithRecipe(std::string name, bool craftable, int duration) {
    ItemDataDef def;
    def.Name = std::move(name);
    def.IsCraftable = craftable;
    def.Recipe = Recipe(duration, {RequiredItem("Wood", 2)});
    return std::make_shared<ItemData>(std::move(def));
}

class ItemDatabaseTest : public ::testing::Test {
protected:
    // The empty category takes up no id, so Tools starts at 2. The two Axe items get ids 2 and 4.
    ItemDatabase database{{
        ItemCategory("Resources", {MakeItem("Wood", 50), MakeItem("Stone", 50)}),
        ItemCategory("Empty", {}),
        ItemCategory("Tools", {WithRecipe("Axe", false, 3), MakeItem("Hammer"), WithRecipe("Axe", true, 9)}),
    }};
};

TEST_F(ItemDatabaseTest, IdsAndCategoriesFollowTheFlattenedOrder) {
    const std::vector<std::tuple<int, std::string, std::string>> expected{{0, "Wood", "Resources"},
                                                                          {1, "Stone", "Resources"},
                                                                          {2, "Axe", "Tools"},
                                                                          {3, "Hammer", "Tools"},
                                                                          {4, "Axe", "Tools"}};
    for (const auto& [id, name, category] : expected) {
        ItemDataPtr item;
        ASSERT_TRUE(database.FindItemById(id, item)) << id;
        EXPECT_EQ(item->Name(), name);
        EXPECT_EQ(item->Category(), category);
    }
    EXPECT_EQ(database.GetItemCount(), 5);
    EXPECT_EQ(database.GetAllItemNames(), (std::vector<std::string>{"Wood", "Stone", "Axe", "Hammer", "Axe"}));
}

TEST_F(ItemDatabaseTest, NameLookupIsExactAndTakesTheFirst) {
    ItemDataPtr item;
    ASSERT_TRUE(database.FindItemByName("Axe", item));
    EXPECT_EQ(item->Id(), 2);
    // The out parameter still holds the Axe from the lookup above, so the null check that follows
    // shows that a failed lookup clears it.
    EXPECT_FALSE(database.FindItemByName("axe", item));
    EXPECT_EQ(item, nullptr);
    // With five items the valid ids are 0 to 4, so 5 and -1 are the nearest ids outside the range.
    EXPECT_FALSE(database.FindItemById(5, item));
    EXPECT_FALSE(database.FindItemById(-1, item));
}

TEST_F(ItemDatabaseTest, RecipeByNameSkipsItemsThatAreNotCraftable) {
    const Recipe* recipe = nullptr;
    // The first Axe, id 2 with duration 3, is not craftable, so the search goes on to id 4 and
    // returns duration 9. FindItemByName would stop at id 2, so an item and a recipe found under
    // one name may belong to different definitions.
    ASSERT_TRUE(database.FindRecipeByName("Axe", recipe));
    EXPECT_EQ(recipe->Duration(), 9);
    ASSERT_TRUE(database.FindRecipeById(2, recipe)) << "by id the craftable flag is not checked";
    EXPECT_EQ(recipe->Duration(), 3);
}

TEST_F(ItemDatabaseTest, MissingRecipesReadAsAbsent) {
    // Starts as a non-null pointer that is never dereferenced; only a lookup that writes null on
    // failure can pass the check below.
    const Recipe* recipe = reinterpret_cast<const Recipe*>(this);
    EXPECT_FALSE(database.FindRecipeById(3, recipe));
    EXPECT_EQ(recipe, nullptr);
    EXPECT_FALSE(database.FindRecipeByName("Hammer", recipe));
    EXPECT_FALSE(database.FindRecipeByName("Nothing", recipe));
    EXPECT_FALSE(database.FindRecipeById(99, recipe));
    ItemDataPtr hammer;
    database.FindItemByName("Hammer", hammer);
    EXPECT_EQ(hammer->Recipe(), nullptr);
    EXPECT_EQ(hammer->Purchase(), nullptr);
}

} // namespace
} // namespace Emberwild
