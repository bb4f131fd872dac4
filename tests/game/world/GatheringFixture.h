/*
 * Sets up the shared state that pickups and mineable objects rely on: the item database and local
 * player in GameController, the inventory screen with its controller, and the templates from which
 * pickups are spawned. TearDown takes the templates and the shared pointers away again, so tests
 * do not see each other's objects. Drop spawns a pickup through the inventory, the tests then act
 * on it, and Count and Notices read the outcome. ForestTest adds a terrain and a tree manager,
 * setting up after its base and tearing down before it.
 */
#pragma once
// A headless world with the real inventory (a small database, a two-slot
// "Inventory" grid), a message display and a local player hub: enough for
// pickups and tool hits to give items and push their notices.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/screens/InventoryScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Templates.h"
#include "engine/util/Random.h"
#include "game/core/GameController.h"
#include "game/core/MessageDisplayer.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/InventoryController.h"
#include "game/items/gui/GUIController.h"
#include "game/items/gui/ItemContainer.h"
#include "engine/terrain/Terrain.h"
#include "game/world/ItemPickup.h"
#include "game/world/MineableTree.h"
#include "game/world/TreeManager.h"
#include "tests/game/items/ItemFixtures.h"

namespace Emberwild::Testing {

class GatheringTest : public ::testing::Test {
protected:
    Engine::HeadlessLoop loop;
    Engine::LogCapture log;
    // The resources stack to 20, so the two inventory slots hold 40 of them, a number the tests
    // use to fill it. The axe is the one item with a durability, 60 by default. The wall is a
    // building piece, which pickups must refuse.
    std::shared_ptr<ItemDatabase> database = std::make_shared<ItemDatabase>(
        std::vector<ItemCategory>{
            ItemCategory("Resources", {MakeItem("Wood", 20), MakeItem("Stone", 20), MakeItem("Fibre", 20)}),
            ItemCategory("Tools", {MakeItem("Axe", 1, {Durability(60, 60)})}),
            ItemCategory("Building", {std::make_shared<ItemData>(
                                         ItemDataDef{.Name = "Wall", .WorldObject = "Wall", .IsBuildable = true})})},
        std::vector<ItemProperty::Definition>{{"Durability", ItemProperty::Type::Float}});
    InventoryController* inventory = nullptr;
    MessageDisplayer* notices = nullptr;
    PlayerEventHandler* hub = nullptr;

    void SetUp() override {
        // Loot amounts and weighted picks are random, and a fixed seed makes a run repeatable.
        Engine::Random::InitState(7);
        // Set first, so that everything built below can already look up items.
        GameController::ItemDatabase = database;
        auto screen = Content::InventoryScreen::Build({.Database = database, .InventorySize = 2, .HotbarSize = 1});
        inventory = Content::InventoryScreen::CreateController(screen);
        notices = Engine::GameObject::Create("Notices")->AddComponent<MessageDisplayer>();
        hub = Engine::GameObject::Create("Player")->AddComponent<PlayerEventHandler>();
        GameController::LocalPlayer = hub;
        // The templates make bare pickups without an item; the id, stack and durability come as
        // data when one is spawned. Drop needs its name in this list, and TearDown has to
        // unregister the same names.
        for (const char* name : {"Wood", "Stone", "Axe"})
            Engine::Templates::Register(std::string("Pickups/") + name, [name] {
                Engine::GameObject* object = Engine::GameObject::Create(name);
                object->AddComponent<ItemPickup>();
                return object;
            });
        Frame();
    }
    // Templates and GameController's pointers outlive the fixture. A LocalPlayer left set would
    // point to a hub that is gone once the loop is destroyed.
    void TearDown() override {
        for (const char* name : {"Pickups/Wood", "Pickups/Stone", "Pickups/Axe"}) Engine::Templates::Unregister(name);
        GameController::LocalPlayer = nullptr;
        GameController::ItemDatabase = nullptr;
    }

    void Frame(int frames = 1) { loop.Step(frames, 1.0 / 60.0); }
    // Gives -1 for a name the database does not have.
    int Id(const std::string& name) {
        ItemDataPtr item;
        return database->FindItemByName(name, item) ? item->Id() : -1;
    }
    GUISystem::ItemContainer& Inventory() { return *GUISystem::GUIController::Instance()->GetContainer("Inventory"); }
    int Count(const std::string& name) { return inventory->GetItemCount(name); }
    std::vector<ItemPickup*> Pickups() { return Engine::GameObject::FindObjectsOfType<ItemPickup>(); }
    // A durability of -1 keeps the item's own value. The frame lets the new pickup start before
    // the test uses it, and the result is null when nothing was spawned.
    ItemPickup* Drop(const std::string& name, int amount, float durability = -1.0f) {
        Engine::GameObject* object =
            inventory->SpawnPickup("Pickups/" + name, {0, 0, 0}, {Id(name), amount, durability});
        Frame();
        return object ? object->GetComponent<ItemPickup>() : nullptr;
    }
    const std::vector<std::string>& Notices() const { return notices->History(); }
};

// Three painted trees, the middle one of a prototype no creator replaces.
class ForestTest : public GatheringTest {
protected:
    void SetUp() override {
        GatheringTest::SetUp();
        Engine::Templates::Register("Trees/Test", [] {
            Engine::GameObject* tree = Engine::GameObject::Create("Tree");
            // The last two numbers are the range of the amount with its upper end left out, so 1
            // to 2 gives one Wood a hit.
            tree->AddComponent<MineableTree>()->m_Loot = {{"Wood", 1, 1, 2}};
            return tree;
        });
        auto data = std::make_shared<Engine::TerrainData>(33, Engine::Vector3{100, 10, 100});
        // Positions are fractions of the terrain's size: with 100 units the trees stand at x 10,
        // 20 and 30. The middle one gets prototype 7, which the single creator below does not
        // handle.
        for (int i = 0; i < 3; ++i)
            data->AddTreeInstance({.prototypeIndex = i == 1 ? 7 : 0, .position = {0.1f * (i + 1), 0, 0.5f}});
        // Set up while inactive, as a scene builder does before the creation hooks run.
        Engine::GameObject* object = Engine::GameObject::Create("Terrain");
        object->SetActive(false);
        terrain = object->AddComponent<Engine::Terrain>(data);
        manager = object->AddComponent<TreeManager>();
        manager->m_Terrain = terrain;
        manager->m_TreeCreators = {{.m_PrototypeIndex = 0, .m_Prefab = "Trees/Test"}};
        // Activation runs the creation hooks, which by now find both the terrain and the creators.
        object->SetActive(true);
        Frame();
    }
    // Undone in the reverse order of SetUp.
    void TearDown() override {
        Engine::Templates::Unregister("Trees/Test");
        GatheringTest::TearDown();
    }
    Engine::Terrain* terrain = nullptr;
    TreeManager* manager = nullptr;
};

} // namespace Emberwild::Testing
