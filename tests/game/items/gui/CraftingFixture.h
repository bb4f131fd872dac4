/*
 * Builds the item database and test fixture that the crafting tests share. CraftingDatabase
 * assembles items from Craftable and property helpers, and the CraftingTest constructor installs
 * it before SetUp puts the crafting screen onto the screen made by ScreenTest. SetUp then gives
 * the inventory and the crafting screen the same player hub. Tests stock the inventory with Give,
 * place orders through the inventory's CraftItem with Order, let time pass with Seconds, and read
 * the outcome through Count and QueueTexts.
 */
#pragma once
// The real inventory and crafting screens over a small database with
// recipes, in the headless world of ScreenTest:
//   Plank   2 Wood + 1 Stone, 5 s, stacks of 20
//   Pebble  1 Stone, 1 s, one per slot (the queue's "does not fit" case)
//   Flash   1 Wood, 0 s
//   Twine   2 Wood + 2 Wood (one ingredient named twice), 1 s
//   Helmet  2 Stone + 1 Wood + 1 Plank (more ingredients than the table's two rows), worn on the head, defense 10
//   Boots   2 Wood, worn on the feet, defense 15
#include <string>

#include "content/screens/CraftingScreen.h"
#include "engine/core/LogCapture.h"
#include "game/core/PlayerEventHandler.h"
#include "tests/game/items/gui/ScreenFixture.h"

namespace Emberwild::Testing {

// One name serves as item name, display name and world object, so a test can use the same string
// for lookup and for the texts it expects. The duration is in seconds per unit, and the ingredient
// list may name the same item twice.
inline std::shared_ptr<ItemData> Craftable(std::string name, int stackSize, int duration,
                                           std::vector<RequiredItem> ingredients, ItemProperty::ValueList values = {},
                                           std::vector<std::string> descriptions = {}) {
    ItemDataDef def{.Name = name,
                    .DisplayName = name,
                    .WorldObject = name,
                    .Descriptions = std::move(descriptions),
                    .StackSize = stackSize,
                    .PropertyValues = std::move(values),
                    .IsCraftable = true,
                    .Recipe = Recipe(duration, std::move(ingredients))};
    return std::make_shared<ItemData>(std::move(def));
}

inline std::shared_ptr<ItemProperty::Value> Defense(int value) {
    return ItemProperty::Value::Make("Defense", ItemProperty::Type::Int, ItemProperty::Int(value, value));
}

// The order of categories and items is part of the contract, because the screen tests expect the
// recipe slots in exactly this order. Wood, Stone and Axe have no recipe and so must not appear
// there. A property given to an item here also has its definition in the list at the end.
inline std::shared_ptr<ItemDatabase> CraftingDatabase() {
    using ItemProperty::Type;
    auto worn = [](const char* place) { return ItemProperty::Value::Make(place, Type::Bool, true); };
    return std::make_shared<ItemDatabase>(
        std::vector<ItemCategory>{
            ItemCategory("Resources",
                         {MakeItem("Wood", 20), MakeItem("Stone", 20),
                          Craftable("Plank", 20, 5, {{"Wood", 2}, {"Stone", 1}}, {}, {"Sawn wood for {0} things"})}),
            ItemCategory("Tools", {MakeItem("Axe", 1, {Durability(30, 60)}), Craftable("Pebble", 1, 1, {{"Stone", 1}}),
                                   Craftable("Flash", 20, 0, {{"Wood", 1}}),
                                   Craftable("Twine", 20, 1, {{"Wood", 2}, {"Wood", 2}})}),
            ItemCategory("Clothing", {Craftable("Helmet", 1, 2, {{"Stone", 2}, {"Wood", 1}, {"Plank", 1}},
                                                {worn("Worn On Head"), Defense(10)}),
                                      Craftable("Boots", 1, 2, {{"Wood", 2}}, {worn("Worn On Feet"), Defense(15)})})},
        std::vector<ItemProperty::Definition>{{"Durability", Type::Float},
                                              {"Defense", Type::Int},
                                              {"Worn On Head", Type::Bool},
                                              {"Worn On Feet", Type::Bool}});
}

class CraftingTest : public ScreenTest {
protected:
    static constexpr double kFrame = 0.05; // seconds

    // gtest constructs the fixture before it calls SetUp, so this database is already in place
    // when ScreenTest::SetUp runs.
    CraftingTest() { database = CraftingDatabase(); }

    // The base SetUp must come first, since it provides the screen that Build extends. "Gear"
    // joins two categories so that a tab with several can be tested. The two ingredient rows are
    // fewer than the Helmet's three ingredients, and the limit of 8 is what the full-queue tests
    // count on.
    void SetUp() override {
        ScreenTest::SetUp();
        crafting = Content::CraftingScreen::Build(
            screen, {.Tabs = {{"Materials", {"Resources"}}, {"Gear", {"Tools", "Clothing"}}},
                     .FirstTab = "Materials",
                     .IngredientRows = 2,
                     .MaxQueueElements = 8});
        Engine::GameObject* player = Engine::GameObject::Create("Player");
        hub = player->AddComponent<PlayerEventHandler>();
        inventory->SetPlayer(hub);
        crafting.Gui->SetPlayer(hub, nullptr);
        Frame();
    }

    GUISystem::CraftingQueue& Queue() { return *crafting.Queue; }
    GUISystem::RecipeInspector& Inspector() { return *crafting.Inspector; }
    void Seconds(double seconds) { loop.StepSeconds(seconds, kFrame); }
    // Checks that the whole amount went in, so a test cannot go on counting from a stock that was
    // silently cut short by a full collection. It returns void because ASSERT_EQ requires that.
    void Give(const std::string& item, int amount, const std::string& collection = "Inventory") {
        int added = 0;
        inventory->AddItemToCollection(item, amount, collection, added);
        ASSERT_EQ(added, amount) << item;
    }
    int Count(const std::string& item) { return inventory->GetItemCount(item); }
    // A value is returned, so the lookup is checked with EXPECT_TRUE: a wrong name is reported but
    // does not end the test here.
    ItemDataPtr Item(const std::string& name) {
        ItemDataPtr item;
        EXPECT_TRUE(database->FindItemByName(name, item)) << name;
        return item;
    }
    bool Order(const std::string& item, int amount) { return inventory->CraftItem.Try(CraftData{Item(item), amount}); }
    // Lists the queue from the oldest order to the newest, each as name, seconds left for the
    // current unit and units left, such as "Plank 5s (x3)".
    std::vector<std::string> QueueTexts() {
        std::vector<std::string> texts;
        for (const GUISystem::QueueElement* element : Queue().Elements())
            texts.push_back(element->Result()->Name() + " " + element->RemainedTimeText());
        return texts;
    }

    Content::CraftingScreen crafting;
    PlayerEventHandler* hub = nullptr;
};

} // namespace Emberwild::Testing
