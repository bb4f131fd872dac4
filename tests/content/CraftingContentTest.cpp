// The shipped crafting screen against the shipped items: every recipe can be
// found under some tab, and its description reads without values to fill in.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/items/ShippedItemDatabase.h"
#include "content/screens/CraftingScreen.h"

namespace Emberwild::Content {
namespace {

TEST(CraftingContentTest, EveryCraftableItemHasATabAndADescriptionWithoutPlaceholders) {
    const auto database = LoadShippedItemDatabase();
    ASSERT_TRUE(database);
    const CraftingScreenSettings screen;
    int craftable = 0;
    for (const ItemCategory& category : database->Categories())
        for (const auto& item : category.Items()) {
            if (!item->IsCraftable()) continue;
            ++craftable;
            EXPECT_TRUE(item->Recipe()) << item->Name();
            const bool listed = std::any_of(screen.Tabs.begin(), screen.Tabs.end(), [&](const CraftingTab& tab) {
                return std::find(tab.Categories.begin(), tab.Categories.end(), category.Name()) != tab.Categories.end();
            });
            EXPECT_TRUE(listed) << item->Name() << " in " << category.Name();
            ASSERT_FALSE(item->Descriptions().empty()) << item->Name();
            EXPECT_EQ(item->Descriptions().front().find('{'), std::string::npos) << item->Name();
        }
    EXPECT_GT(craftable, 20);
    EXPECT_TRUE(std::any_of(screen.Tabs.begin(), screen.Tabs.end(),
                            [&](const CraftingTab& tab) { return tab.DisplayName == screen.FirstTab; }));
}

} // namespace
} // namespace Emberwild::Content
