/*
 * Supplies the item database and the fixture on which the panel tests run. Small helpers build
 * properties and craftable items, and PanelDatabase gathers them into categories whose stack
 * sizes, recipes and defense values the tests count on. PanelTest selects that database in its
 * constructor, before the screen is set up, then connects a player hub to the gui and the hotbar.
 * The hub's equip and health requests are answered by simple handlers, so a test can follow what
 * the panels asked for. A derived fixture has to call this SetUp before using those connections.
 */
#pragma once
// The inventory screen with its hotbar, inspector and equipment figure over
// a database of food, tools, aimable weapons and armour, bound to a player
// hub whose hands take whatever the hotbar offers.
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/InputField.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/MessageDisplayer.h"
#include "game/items/SavableItem.h"
#include "tests/game/items/LogTexts.h"
#include "tests/game/items/gui/ScreenFixture.h"

namespace Emberwild::Testing {

// The upper bound is not included, so Random(name, 30, 31) gives 30 each time. A range one wide is
// how a test gets a fixed number from a random property.
inline std::shared_ptr<ItemProperty::Value> Random(const std::string& name, int min, int maxExclusive) {
    return ItemProperty::Value::Make(name, ItemProperty::Type::RandomInt, ItemProperty::RandomInt(min, maxExclusive));
}

inline std::shared_ptr<ItemProperty::Value> Defense(int value) {
    return ItemProperty::Value::Make("Defense", ItemProperty::Type::Int, ItemProperty::Int(value, value));
}

// Makes an item that has a recipe. MakeItem builds the basic form, and its name and properties are
// then copied into a full definition that adds the recipe and the display name. The stack size is
// 2, so a test can take one unit and see the other remain.
inline std::shared_ptr<ItemData> Crafted(std::string name, ItemProperty::ValueList properties,
                                         std::vector<RequiredItem> recipe, std::string displayName = "") {
    auto item = MakeItem(std::move(name), 2, std::move(properties));
    // The name has been moved into MakeItem by now, so it must be read back from the item and not
    // from the parameter.
    ItemDataDef def{.Name = item->Name(),
                    .DisplayName = displayName.empty() ? item->Name() : displayName,
                    .WorldObject = item->Name(),
                    .StackSize = 2,
                    .PropertyValues = item->PropertyValues(),
                    .IsCraftable = true,
                    .Recipe = Recipe(1, std::move(recipe))};
    return std::make_shared<ItemData>(std::move(def));
}

inline std::shared_ptr<ItemDatabase> PanelDatabase() {
    using ItemProperty::Type;
    // Thirst and hunger are one-value ranges, 30 and 50; the health range is the part that differs
    // between foods.
    auto food = [](const char* name, int healthMin, int healthMax) {
        return MakeItem(name, 10,
                        {Flag("Can Consume"), Random("Health Change", healthMin, healthMax),
                         Random("Thirst Change", 30, 31), Random("Hunger Change", 50, 51),
                         ItemProperty::Value::Make("Consume Sound", Type::Sound, ItemProperty::SoundRef{"Sounds/Eat"})},
                        {"Food.", "Health {1}"});
    };
    // These cover the properties used by the items below, each with its type. A new property on an
    // item belongs here as well.
    std::vector<ItemProperty::Definition> definitions;
    for (const char* name : {"Durability", "Can Consume", "Can Dismantle", "Can Aim", "Disable Underwear",
                             "Worn On Head", "Worn On Torso"})
        definitions.emplace_back(name, std::string(name) == "Durability" ? Type::Float : Type::Bool);
    for (const char* name : {"Health Change", "Thirst Change", "Hunger Change"})
        definitions.emplace_back(name, Type::RandomInt);
    definitions.emplace_back("Consume Sound", Type::Sound);
    definitions.emplace_back("Defense", Type::Int);
    // Changing a number here changes test results. The dismantling test needs ingot stacks of 3,
    // rope stacks of 20 and the axe's 2, 3 and 1 recipe, and the defense test adds 12 and 15 to
    // get 27.
    return std::make_shared<ItemDatabase>(
        std::vector<ItemCategory>{
            ItemCategory("Resources", {MakeItem("Wood", 50), MakeItem("Iron Ingot", 3), MakeItem("Rope", 20)}),
            ItemCategory("Food", {food("Apple", 10, 21), food("Raw Meat", -5, -4)}),
            ItemCategory("Tools", {Crafted("Iron Axe", {Durability(150, 150), Flag("Can Dismantle")},
                                           {{"Wood", 2}, {"Iron Ingot", 3}, {"Rope", 1}}, "Forged Axe"),
                                   MakeItem("Stick", 1, {Flag("Can Dismantle")})}),
            ItemCategory("Weapons", {MakeItem("Spear", 1, {Flag("Can Aim")}), MakeItem("Club", 1)}),
            ItemCategory("Bow", {MakeItem("Sling", 1)}),
            ItemCategory(
                "Clothing",
                {MakeItem("Leather Jacket", 1,
                          {Defense(12), Durability(120, 120), Flag("Disable Underwear"), Flag("Worn On Torso")}),
                 MakeItem("Iron Helmet", 1, {Defense(15), Durability(200, 200), Flag("Worn On Head")})})},
        definitions);
}

class PanelTest : public ScreenTest {
protected:
    // Created by initialisers, not in SetUp, so that the members of a derived fixture can already
    // add their components to this object.
    Engine::GameObject* playerObject = Engine::GameObject::Create("Player");
    PlayerEventHandler* hub = playerObject->AddComponent<PlayerEventHandler>();
    std::vector<SavableItemPtr> offered; // what the hotbar offered to the hands, in order

    PanelTest() { database = PanelDatabase(); }

    void SetUp() override {
        ScreenTest::SetUp();
        // The path matches the foods' "Consume Sound", while "Eat" is the clip name that appears
        // in Played().
        Engine::AudioClipLibrary::Register("Sounds/Eat", Engine::AudioClip::Tone("Eat", 300, 0.05f));
        Engine::GameObject::Create("Notices")->AddComponent<MessageDisplayer>();
        // Accepts each offer and records it first, null included. A null entry is how a test sees
        // that the hands were emptied, and its position shows when.
        hub->ChangeEquippedItem.SetTryer(BindTo<bool(SavableItemPtr, bool)>(hub, 1, [this](SavableItemPtr item, bool) {
            offered.push_back(item);
            hub->EquippedItem.Set(item);
            return true;
        }));
        // Applies the change at once and keeps health within 0 to 100: 95 with a gain of 15 gives
        // 100, and 100 with -30 gives 70.
        hub->ChangeHealth.SetTryer(BindTo<bool(HealthEventData&)>(hub, 2, [this](HealthEventData& data) {
            hub->Health.Set(std::clamp(hub->Health.Get() + data.Delta, 0.0f, 100.0f));
            return true;
        }));
        // Set before the hotbar is bound, because its SetPlayer takes no argument and has to find
        // the player by itself.
        GameController::LocalPlayer = hub;
        gui->SetPlayer(hub);
        hotbar().SetPlayer();
        Frame();
    }

    void TearDown() override {
        // The pointer is global and would otherwise still refer to this test's hub when the next
        // test begins.
        GameController::LocalPlayer = nullptr;
        Engine::AudioClipLibrary::Unregister("Sounds/Eat");
        ScreenTest::TearDown();
    }

    GUISystem::Hotbar& hotbar() { return *screen.Hotbar; }
    GUISystem::ItemInspector& inspector() { return *screen.Inspector; }
    // A tap on an inventory slot with the inventory open, as a player inspects it.
    void Inspect(const std::string& grid, int index) {
        OpenInventory();
        Click(Center(grid, index));
        // One more frame, so that the inspector can take up the new selection before a test reads
        // it.
        Frame();
    }
    // Clip names in the order they were played. The list can be empty, so back() is valid only
    // after an action that makes a sound.
    std::vector<std::string> Played() {
        std::vector<std::string> clips;
        for (const auto& record : audio.playLog()) clips.push_back(record.clip);
        return clips;
    }
};

} // namespace Emberwild::Testing
