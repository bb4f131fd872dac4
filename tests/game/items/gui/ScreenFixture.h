/*
 * Builds a whole inventory screen per test and drives it frame by frame. SetUp installs the sound
 * helper and the pickup templates, builds the screen, creates its controller and steps one frame,
 * so a test starts with components that have already run. The audio pointer, the template registry
 * and the log echo are global, and TearDown puts them back so that one test does not leak into the
 * next. The mouse and inventory state helpers end with a frame, while Put does not step one.
 */
#pragma once
// The real inventory screen in a headless world with input and an event
// system, bound to an inventory controller over a small item database, and
// helpers that press, move and release the mouse or fingers between frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/screens/InventoryScreen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/core/AudioUtils.h"
#include "game/core/GameController.h"
#include "game/items/PickupReceiver.h"
#include "game/items/gui/ItemContainer.h"
#include "tests/game/items/ItemFixtures.h"

namespace Emberwild::Testing {

// What a dropped item became in the world.
class RecordingPickup : public Engine::Component, public PickupReceiver {
public:
    void OnPickupData(const PickupData& data) override { received = data; }
    void SetItemToAdd(SavableItemPtr item) override { itemToAdd = std::move(item); }
    PickupData received;
    SavableItemPtr itemToAdd;
};

// The value is true, so an item counts as wearable in a place by carrying the property at all.
inline std::shared_ptr<ItemProperty::Value> Flag(const std::string& name) {
    return ItemProperty::Value::Make(name, ItemProperty::Type::Bool, true);
}

inline std::shared_ptr<ItemDatabase> ScreenDatabase() {
    auto wall = std::make_shared<ItemData>(
        ItemDataDef{.Name = "Wall", .DisplayName = "Wall", .WorldObject = "Wall", .IsBuildable = true});
    using ItemProperty::Definition;
    using ItemProperty::Type;
    // The axe starts at 30 of 60, so its wear bar reads 0.5. Helmet and boots share a category and
    // differ by one flag, which lets a test separate the two by property alone.
    return std::make_shared<ItemDatabase>(
        std::vector<ItemCategory>{ItemCategory("Resources", {MakeItem("Wood", 20), MakeItem("Stone", 20)}),
                                  ItemCategory("Tools", {MakeItem("Axe", 1, {Durability(30, 60)})}),
                                  ItemCategory("Clothing", {MakeItem("Helmet", 1, {Flag("Worn On Head")}),
                                                            MakeItem("Boots", 1, {Flag("Worn On Feet")})}),
                                  ItemCategory("Building", {wall})},
        std::vector<Definition>{
            {"Durability", Type::Float}, {"Worn On Head", Type::Bool}, {"Worn On Feet", Type::Bool}});
}

class ScreenTest : public ::testing::Test {
protected:
    // Must stay the first member: the initialisers below use its world, members are built in
    // declaration order, and the world has to outlive the references taken from it.
    Engine::HeadlessLoop loop;
    Engine::InputSystem& inputs = loop.world().AddSystem<Engine::InputSystem>();
    // With no output device the sounds are still recorded, and tests read them back through
    // playLog().
    Engine::AudioSystem& audio = loop.world().AddSystem<Engine::AudioSystem>(
        Engine::AudioDeviceSettings{Engine::AudioDeviceSettings::Output::None});
    Engine::Input& input = inputs.input();
    Engine::EventSystem* events = Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    std::shared_ptr<ItemDatabase> database; // the small one below unless a test sets another first
    Content::InventoryScreen screen;
    // Both pointers are borrowed from the screen and stay null until SetUp has run.
    InventoryController* inventory = nullptr;
    GUISystem::GUIController* gui = nullptr;

    void SetUp() override {
        Engine::Log::SetEcho(false);
        // A derived fixture that fills database in its constructor keeps its own; the default is
        // made for a null pointer.
        if (!database) database = ScreenDatabase();
        Engine::GameObject* audioObject = Engine::GameObject::Create("Audio");
        GameController::Audio = audioObject->AddComponent<AudioUtils>(audioObject->AddComponent<Engine::AudioSource>());
        // Templates exist for wood and axe alone, so a test that drops another item has to
        // register its own under the same "Pickups/" prefix.
        for (const char* name : {"Wood", "Axe"})
            Engine::Templates::Register(std::string("Pickups/") + name, [name] {
                // The lambda holds a pointer to a string literal, which stays valid after the loop
                // has ended.
                Engine::GameObject* pickup = Engine::GameObject::Create(std::string(name) + " Pickup");
                pickup->AddComponent<RecordingPickup>();
                return pickup;
            });
        // The order matters: the controller is made from the built screen, and the frame at the
        // end lets both run once before the test body.
        screen = Content::InventoryScreen::Build({.Database = database, .CanvasSize = {1280, 720}});
        inventory = Content::InventoryScreen::CreateController(screen);
        gui = screen.Controller.Get();
        Frame();
    }

    void TearDown() override {
        for (const char* name : {"Pickups/Wood", "Pickups/Axe"}) Engine::Templates::Unregister(name);
        // The component belongs to this test's world, which dies after TearDown, so the global
        // pointer is cleared first.
        GameController::Audio = nullptr;
        Engine::Log::SetEcho(true);
    }

    void Frame(int frames = 1) { loop.Step(frames, 1.0 / 60.0); }
    // The result of Try is dropped, so a refused change goes unreported here; a test that depends
    // on the state should check it.
    void OpenInventory(InventoryState state = InventoryState::Normal) {
        inventory->SetState.Try(state);
        Frame();
    }
    void CloseInventory() {
        inventory->SetState.Try(InventoryState::Closed);
        Frame();
    }

    // The name must belong to one of the screen's containers, because the result is dereferenced
    // directly.
    GUISystem::ItemContainer& Grid(const std::string& name) { return *gui->GetContainer(name); }
    GUISystem::Slot& SlotOf(const std::string& grid, int index) {
        // at() throws for an index past the end, and for a negative one too, since the cast turns
        // it into a huge number.
        return *Grid(grid).Slots().at(static_cast<std::size_t>(index));
    }
    ItemHolder& HolderOf(const std::string& grid, int index) { return *SlotOf(grid, index).ItemHolder; }
    Engine::Vector2 Center(const std::string& grid, int index) {
        return SlotOf(grid, index).GetComponent<Engine::RectTransform>()->rect().center();
    }
    // A failed ASSERT leaves this helper but not the calling test. The amount really added is not
    // compared, so a test that cares reads it back with Stack.
    void Put(const std::string& grid, int index, const std::string& item, int amount) {
        ItemDataPtr data;
        ASSERT_TRUE(database->FindItemByName(item, data)) << item;
        int added = 0;
        ASSERT_TRUE(Grid(grid).TryAddItem(data, amount, index, added)) << item;
    }
    int Stack(const std::string& grid, int index) {
        const ItemHolder& holder = HolderOf(grid, index);
        return holder.HasItem() ? holder.CurrentItem()->CurrentInStack() : 0;
    }
    std::string NameIn(const std::string& grid, int index) {
        const ItemHolder& holder = HolderOf(grid, index);
        return holder.HasItem() ? holder.CurrentItem()->Name() : "";
    }

    // A mouse drag from `from` to `to`, over a few frames so the drag threshold is passed.
    void MouseDown(Engine::Vector2 at) {
        // The position is set before the press, so the press lands on the new point and not where
        // the pointer was last.
        input.SetPointerPosition(at);
        input.PressPointer(0);
        Frame();
    }
    void MouseTo(Engine::Vector2 at) {
        input.SetPointerPosition(at);
        Frame();
    }
    void MouseUp(Engine::Vector2 at) {
        input.SetPointerPosition(at);
        input.ReleasePointer(0);
        Frame();
    }
    // The drag takes four frames. From (100, 100) the pointer is pressed, moves to (120, 100),
    // which starts the drag near its source, then goes to the target and is released there.
    void MouseDrag(Engine::Vector2 from, Engine::Vector2 to) {
        MouseDown(from);
        MouseTo(from + Engine::Vector2{20, 0});
        MouseTo(to);
        MouseUp(to);
    }
    void Click(Engine::Vector2 at) {
        MouseDown(at);
        MouseUp(at);
    }
};

} // namespace Emberwild::Testing
