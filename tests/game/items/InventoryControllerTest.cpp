/*
 * Follows an inventory from its creation through adding, removing and dropping items to the death
 * of its player. SetUp builds the named grids, a camera and then the controller, which looks up
 * the grids under the GUI root by name and gives them its holders. Tests add items by collection
 * name and read the holder lists back from the controller. A dropped item leaves its holder and
 * reappears as an instance of a template registered under "Pickups/", where RecordingPickup keeps
 * what it was given. InventoryPlayerTest also binds a player, whose harm and death reach the
 * holders through events.
 */
#include "game/items/InventoryController.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Templates.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/vitals/PlayerVitals.h"
#include "tests/game/items/ItemFixtures.h"

namespace Emberwild {
namespace {

using Testing::Durability;
using Testing::MakeItem;

// A screen grid reduced to what the controller binds: a name and its holders.
class TestCollection : public ItemCollection {
public:
    explicit TestCollection(std::string name) : m_Name(std::move(name)) {}
    const std::string& Name() const override { return m_Name; }
    // The list holds shared pointers, so the grid and the controller refer to the same holders,
    // and tests can compare the two lists for equality.
    void Setup(CollectionUtils::HolderList holders) override { m_Holders = std::move(holders); }
    const CollectionUtils::HolderList& Holders() const override { return m_Holders; }

private:
    std::string m_Name;
    CollectionUtils::HolderList m_Holders;
};

// Placed on a pickup template, this gives each dropped instance a record of the data and the item
// it received. Tests also count these components to learn how many pickups were created.
class RecordingPickup : public Engine::Component, public PickupReceiver {
public:
    void OnPickupData(const PickupData& data) override { received = data; }
    void SetItemToAdd(SavableItemPtr item) override { itemToAdd = std::move(item); }
    PickupData received;
    SavableItemPtr itemToAdd;
};

std::shared_ptr<ItemData> Buildable(std::string name) {
    ItemDataDef def;
    def.Name = std::move(name);
    // The piece has a world object name like something that could be dropped, so being buildable
    // is what sets it apart.
    def.WorldObject = def.Name;
    def.IsBuildable = true;
    return std::make_shared<ItemData>(std::move(def));
}

std::shared_ptr<ItemDatabase> MakeDatabase() {
    auto note = MakeItem("Note");
    // Items are addressed by their position here: the tests use 0 for the arrow, 1 for the axe, 2
    // for the wall and 3 for the note. Changing the order changes what those numbers mean.
    auto database = std::make_shared<ItemDatabase>(std::vector<ItemCategory>{ItemCategory(
        "All", {MakeItem("Arrow", 20), MakeItem("Axe", 1, {Durability(60, 60)}), Buildable("Wall"), note})});
    return database;
}

class InventoryControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* gui = Engine::GameObject::Create("Screens");
        // There is deliberately no grid for "Feet", although the equipment list below names it, so
        // the controller also has to cope with a slot that has no screen.
        for (const char* name : {"Inventory", "Hotbar", "Head", "Torso"})
            collections[name] = Engine::GameObject::Create(name, &gui->transform())->AddComponent<TestCollection>(name);
        camera = Engine::GameObject::Create("World Camera");
        camera->transform().SetPosition(Engine::Vector3(10, 2, 0));
        // A yaw of 90 degrees turns the forward axis from +Z to +X, so an offset along the view
        // can be told from one along the world's Z axis.
        camera->transform().SetEulerAngles(Engine::Vector3(0, 90, 0)); // facing +X
        GameController::WorldCamera = camera;
        closeButton = Engine::GameObject::Create("Close");
        controlButtons = Engine::GameObject::Create("Controls");
        InventorySettings settings;
        settings.Database = database;
        settings.EquipmentList = {"Head", "Torso", "Feet"};
        settings.GuiRoot = gui;
        settings.CloseButton = closeButton;
        settings.ControlButtons = controlButtons;
        // This capture covers the creation of the controller and nothing else. Its entries are
        // copied out before it ends with SetUp, so a test can compare them later.
        Engine::LogCapture creation;
        controller = Engine::GameObject::Create("Inventory")->AddComponent<InventoryController>(settings);
        creationLog = creation.entries();
    }

    // The camera belongs to the loop's world, which is destroyed after TearDown, so the static
    // pointer is cleared while it is still valid.
    void TearDown() override { GameController::WorldCamera = nullptr; }

    int Stack(const CollectionUtils::HolderList& holders, std::size_t index) const {
        return holders[index]->HasItem() ? holders[index]->CurrentItem()->CurrentInStack() : 0;
    }
    // The returned amount is 0 when the controller refuses, so callers that ignore it have to
    // check the holders or the counts instead.
    int Add(const std::string& name, int amount, const std::string& collection = "Inventory") {
        int added = 0;
        controller->AddItemToCollection(name, amount, collection, added);
        return added;
    }

    Engine::HeadlessLoop loop;
    // The database is ready before SetUp runs, as SetUp passes it to the controller in the
    // settings.
    std::shared_ptr<ItemDatabase> database = MakeDatabase();
    std::map<std::string, TestCollection*> collections;
    Engine::GameObject* camera = nullptr;
    Engine::GameObject* closeButton = nullptr;
    Engine::GameObject* controlButtons = nullptr;
    InventoryController* controller = nullptr;
    std::vector<Engine::LogEntry> creationLog;
};

TEST_F(InventoryControllerTest, CreationBindsHoldersToTheNamedScreens) {
    // SetUp sets no sizes, so 24 inventory slots and 6 hotbar slots are what the settings give by
    // default.
    EXPECT_EQ(controller->InventoryHolders().size(), 24u);
    EXPECT_EQ(collections["Inventory"]->Holders(), controller->InventoryHolders());
    EXPECT_EQ(collections["Hotbar"]->Holders().size(), 6u);
    // Equipment holders follow the order of the equipment list: 0 is the head, 1 the torso and 2
    // the feet. The last one is made even though its grid is missing.
    ASSERT_EQ(controller->GetEquipmentHolders().size(), 3u) << "the holder exists without its screen";
    EXPECT_EQ(collections["Torso"]->Holders(), CollectionUtils::HolderList{controller->GetEquipmentHolders()[1]});
    // The whole log is compared, so any further message during creation would fail this as well.
    EXPECT_EQ(creationLog, (std::vector<Engine::LogEntry>{
                               {Engine::LogLevel::Error, "No GUI collection with the name 'Feet' was found!"}}));
    EXPECT_EQ(InventoryController::Instance(), controller);
}

TEST_F(InventoryControllerTest, WithoutADatabaseTheInventoryIsDisabled) {
    Engine::LogCapture log;
    // No settings are passed, so there is no database. The controller then turns itself off and
    // logs an error, and later calls still return normally.
    auto* disabled = Engine::GameObject::Create("Other")->AddComponent<InventoryController>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "No ItemDatabase specified, the inventory will be disabled!"));
    EXPECT_FALSE(disabled->enabled());
    // Starting from 5 shows that a refused add writes 0 instead of leaving the old number behind.
    int added = 5;
    EXPECT_FALSE(disabled->AddItemToCollection(0, 1, "Inventory", added));
    EXPECT_EQ(added, 0);
}

TEST_F(InventoryControllerTest, AddsByIdNameAndSlot) {
    int added = 0;
    // An arrow stack ends at 20, so 30 arrows become 20 in slot 0 and 10 in slot 1.
    EXPECT_TRUE(controller->AddItemToCollection(0, 30, "Inventory", added));
    EXPECT_EQ(added, 30);
    EXPECT_EQ(Stack(controller->InventoryHolders(), 0), 20);
    EXPECT_EQ(Stack(controller->InventoryHolders(), 1), 10);
    // In this form the arguments are item id, amount, slot and collection: one axe goes to slot 3
    // although the slots before it are empty.
    EXPECT_TRUE(controller->AddItemToCollection(1, 1, 3, "Hotbar", added));
    EXPECT_EQ(controller->HotbarHolders()[3]->CurrentItem()->Name(), "Axe");
    EXPECT_TRUE(controller->AddItemToCollection("Axe", 1, "Head", added));
    EXPECT_EQ(controller->GetEquipmentHolders()[0]->CurrentItem()->Name(), "Axe");
    EXPECT_TRUE(controller->AddItemToCollection("Arrow", 2, "Feet", added)) << "the holder without a screen";
}

TEST_F(InventoryControllerTest, AddsNothingForUnknownCollectionsItemsOrSlots) {
    Engine::LogCapture log;
    int added = 9;
    EXPECT_FALSE(controller->AddItemToCollection("Arrow", 1, "Backpack", added));
    EXPECT_EQ(added, 0);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Warning, "No collection with the name 'Backpack' was found! No item added."));
    // The item is what is unknown from here on, first by name and then by id, while the collection
    // exists.
    EXPECT_FALSE(controller->AddItemToCollection("Bow", 1, "Inventory", added));
    EXPECT_FALSE(controller->AddItemToCollection(99, 1, "Inventory", added));
    // The hotbar has six slots, 0 to 5, so 6 and -1 are the nearest numbers outside it on either
    // side.
    EXPECT_FALSE(controller->AddItemToCollection(0, 1, 6, "Hotbar", added));
    EXPECT_FALSE(controller->AddItemToCollection(0, 1, -1, "Hotbar", added));
    EXPECT_EQ(added, 0);
    for (const auto& holder : controller->HotbarHolders()) EXPECT_FALSE(holder->HasItem());
}

TEST_F(InventoryControllerTest, CountsAndRemovesOnlyInTheInventory) {
    Add("Arrow", 3);
    // Emptying the slot directly takes the first three arrows away, and the count has to follow
    // the holders: 3 + 10 = 13, with the 7 in the hotbar left out.
    controller->InventoryHolders()[0]->SetItem(nullptr);
    Add("Arrow", 3);
    Add("Arrow", 10);
    Add("Arrow", 7, "Hotbar");
    EXPECT_EQ(controller->GetItemCount("Arrow"), 13);
    // Of the 13 arrows 6 remain. Asking for 100 afterwards takes those 6 and stops, and at no
    // point does the hotbar make up the difference.
    controller->RemoveItems("Arrow", 7);
    EXPECT_EQ(controller->GetItemCount("Arrow"), 6);
    EXPECT_EQ(Stack(controller->HotbarHolders(), 0), 7);
    controller->RemoveItems("Arrow", 100);
    EXPECT_EQ(controller->GetItemCount("Arrow"), 0);
}

TEST_F(InventoryControllerTest, TryRemoveItemEmptiesTheHolderOfThatItem) {
    Add("Axe", 1);
    // An equal axe lies in the inventory, so the test shows that the search goes by object and
    // reaches the equipment holders too.
    Add("Axe", 1, "Torso");
    // This pointer keeps the axe alive once its holder is empty, which makes the second removal a
    // question about a valid item that is no longer held.
    auto worn = controller->GetEquipmentHolders()[1]->CurrentItem();
    EXPECT_TRUE(controller->TryRemoveItem(*worn));
    EXPECT_FALSE(controller->GetEquipmentHolders()[1]->HasItem());
    EXPECT_TRUE(controller->InventoryHolders()[0]->HasItem());
    EXPECT_FALSE(controller->TryRemoveItem(*worn));
}

TEST_F(InventoryControllerTest, InventoryActionTogglesTheStateAndTheButtons) {
    controller->InventoryAction();
    EXPECT_TRUE(controller->State.Is(InventoryState::Normal));
    EXPECT_TRUE(closeButton->activeSelf());
    EXPECT_FALSE(controlButtons->activeSelf());
    // The furnace state is entered from an open inventory. The next toggle closes the screen from
    // there instead of going back to the normal state.
    controller->SetState.Try(InventoryState::Furnace);
    EXPECT_TRUE(controller->State.Is(InventoryState::Furnace));
    controller->InventoryAction();
    EXPECT_TRUE(controller->IsClosed());
    EXPECT_FALSE(closeButton->activeSelf());
    EXPECT_TRUE(controlButtons->activeSelf());
}

TEST_F(InventoryControllerTest, DroppingCreatesThePickupWithTheItemsData) {
    auto* pickupTemplate = Engine::GameObject::CreateTemplate("Axe");
    pickupTemplate->AddComponent<RecordingPickup>();
    // The drop finds its pickup by this path, so it has to be registered before Try_DropItem is
    // called.
    Engine::Templates::Register("Pickups/Axe", *pickupTemplate);
    Add("Axe", 1);
    auto holder = controller->InventoryHolders()[0];
    auto axe = holder->CurrentItem();
    // The axe is worn to 41 of 60 after it was added, so the pickup can show 41 only if the data
    // is taken from this item and not from its definition.
    axe->GetPropertyValue("Durability")->SetValue(ItemProperty::Type::Float, ItemProperty::Float(41, 60), false);

    ASSERT_TRUE(controller->Try_DropItem(axe, holder.get()));
    EXPECT_FALSE(holder->HasItem());
    auto pickups = Engine::GameObject::FindObjectsOfType<RecordingPickup>();
    ASSERT_EQ(pickups.size(), 1u);
    EXPECT_EQ(pickups[0]->received.ItemId, 1);
    EXPECT_EQ(pickups[0]->received.Stack, 1);
    EXPECT_EQ(pickups[0]->received.Durability, 41);
    // The pointers are compared, so the pickup must receive the very item that was in the holder,
    // not an equal one.
    EXPECT_EQ(pickups[0]->itemToAdd, axe);
    Engine::Vector3 at = pickups[0]->transform().position();
    // The pickup appears 0.8 in front of the camera. The camera stands at x = 10 and faces +X, so
    // that gives 10.8, while the height stays at 2 and z at 0. An offset along the world's Z axis
    // would give x = 10 and z = 0.8.
    EXPECT_NEAR(at.x, 10.8, 1e-4) << "the offset is camera-relative";
    EXPECT_NEAR(at.y, 2, 1e-4);
    EXPECT_NEAR(at.z, 0, 1e-4);
}

TEST_F(InventoryControllerTest, RefusedDropsKeepTheItem) {
    Engine::LogCapture log;
    int added = 0;
    // This copies the list but not the holders, so the checks below still see the controller's own
    // slots.
    auto inventory = controller->InventoryHolders();
    // Three slots get three items that must stay: a buildable wall, a note and arrows. A refusal
    // has to leave the holder as it was, or the item would be lost without a pickup.
    controller->AddItemToCollection(2, 1, 0, "Inventory", added);
    controller->AddItemToCollection(3, 1, 1, "Inventory", added);
    controller->AddItemToCollection(0, 4, 2, "Inventory", added); // no "Pickups/Arrow" template
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(controller->Try_DropItem(inventory[i]->CurrentItem(), inventory[i].get())) << i;
        EXPECT_TRUE(inventory[i]->HasItem()) << i;
    }
    // A null item is refused as well, here together with a holder that is empty.
    EXPECT_FALSE(controller->Try_DropItem(nullptr, inventory[3].get()));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "[Templates] - nothing is registered at path 'Pickups/Arrow'"));
}

TEST_F(InventoryControllerTest, EmptyingACollectionDropsWhatCanBeDropped) {
    auto* pickupTemplate = Engine::GameObject::CreateTemplate("Axe");
    pickupTemplate->AddComponent<RecordingPickup>();
    Engine::Templates::Register("Pickups/Axe", *pickupTemplate);
    Add("Axe", 1, "Hotbar");
    Add("Wall", 1, "Hotbar");
    Add("Note", 1, "Hotbar");
    // Unlike a single refused drop, emptying the collection also clears items that cannot become
    // pickups: the wall and the note are gone afterwards, and the axe alone appears in the world.
    controller->DropItemsFromCollection("Hotbar");
    for (const auto& holder : controller->HotbarHolders()) EXPECT_FALSE(holder->HasItem());
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<RecordingPickup>().size(), 1u) << "only the axe has a pickup";
    Add("Arrow", 5);
    controller->RemoveItemsFromCollection("Inventory");
    // A name that matches no collection changes nothing and needs no check by the caller.
    controller->RemoveItemsFromCollection("Nowhere");
    EXPECT_EQ(controller->GetItemCount("Arrow"), 0);
}

// The drop throws the pickup: spun (within the body's angular cap), pushed along
// the view at the drop speed, and never colliding with the thrower.
TEST_F(InventoryControllerTest, ADroppedBodyIsThrownAlongTheViewAndIgnoresTheThrower) {
    // The throw needs bodies and colliders that work, so this test adds the physics system before
    // it creates any of them.
    loop.world().AddSystem<Engine::PhysicsSystem>();
    auto* character = Engine::GameObject::Create("Player");
    character->AddComponent<Engine::CapsuleCollider>();
    // The bound player counts as the thrower, so it has to be set before the drop for its collider
    // to be ignored.
    controller->SetPlayer(character->AddComponent<PlayerEventHandler>());
    auto* pickupTemplate = Engine::GameObject::CreateTemplate("Axe");
    pickupTemplate->AddComponent<RecordingPickup>();
    pickupTemplate->AddComponent<Engine::SphereCollider>();
    // Without gravity the vertical speed stays at 0, so the velocity can be compared with the
    // throw alone.
    pickupTemplate->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
    Engine::Templates::Register("Pickups/Axe", *pickupTemplate);
    Add("Axe", 1);

    ASSERT_TRUE(controller->Try_DropItem(controller->InventoryHolders()[0]->CurrentItem(),
                                         controller->InventoryHolders()[0].get()));
    auto pickups = Engine::GameObject::FindObjectsOfType<RecordingPickup>();
    ASSERT_EQ(pickups.size(), 1u);
    auto* body = pickups[0]->GetComponent<Engine::Rigidbody>();
    Engine::Vector3 v = body->velocity();
    EXPECT_NEAR(v.x, 8, 1e-3) << "the camera faces +X and the drop speed is 8";
    EXPECT_NEAR(v.y, 0, 1e-3);
    EXPECT_NEAR(v.z, 0, 1e-3);
    float spin = body->angularVelocity().Magnitude();
    // No exact spin is expected: it has to be above zero and within the body's own limit, with a
    // small allowance for rounding.
    EXPECT_GT(spin, 0.0f);
    EXPECT_LE(spin, body->maxAngularVelocity() + 1e-3f);
    EXPECT_TRUE(Engine::Physics::GetIgnoreCollision(character->GetComponent<Engine::Collider>(),
                                                    pickups[0]->GetComponent<Engine::Collider>()));
}

// The three equipment slots are given one case each: slot 0 an axe in full condition, slot 1
// arrows without durability, slot 2 an axe that is one point from breaking.
class InventoryPlayerTest : public InventoryControllerTest {
protected:
    void SetUp() override {
        // The base sets up the controller that the player is bound to and the slots that are
        // filled, so it has to run first.
        InventoryControllerTest::SetUp();
        auto* character = Engine::GameObject::Create("Player");
        player = character->AddComponent<PlayerEventHandler>();
        character->AddComponent<PlayerVitals>(); // approves (and scales) the health changes
        controller->SetPlayer(player);
        int added = 0;
        controller->AddItemToCollection("Axe", 1, "Head", added);    // durability 60
        controller->AddItemToCollection("Arrow", 3, "Torso", added); // nothing to wear out
        controller->AddItemToCollection("Axe", 1, "Feet", added);
        // At 1 of 60 the next wear brings the piece to 0, so a single hit is enough to show it
        // breaking.
        WornDurability(2)->SetValue(ItemProperty::Type::Float, ItemProperty::Float(1, 60), false);
    }
    std::shared_ptr<ItemProperty::Value> WornDurability(std::size_t index) const {
        const auto& holder = controller->GetEquipmentHolders()[index];
        // Null stands both for an empty slot and for an item without durability. The tests
        // therefore follow the result just for slots 0 and 2, while those still hold an axe.
        return holder->HasItem() ? holder->CurrentItem()->GetPropertyValue("Durability") : nullptr;
    }
    PlayerEventHandler* player = nullptr;
};

TEST_F(InventoryPlayerTest, OnlyGenericHarmWearsArmour) {
    // Each change is asserted to go through, since a refused one would leave the armour untouched
    // for the wrong reason. Hunger and thirst are harm of another type, and the +10 is generic but
    // heals.
    for (auto type : {DamageType::Hunger, DamageType::Thirst})
        ASSERT_TRUE(player->ChangeHealth.Try(HealthEventData(-10, type)));
    ASSERT_TRUE(player->ChangeHealth.Try(HealthEventData(+10, DamageType::Generic)));
    EXPECT_EQ(WornDurability(0)->Float().Current(), 60);
    EXPECT_EQ(WornDurability(2)->Float().Current(), 1);

    int updates = 0;
    // The listener is added after the harmless changes, so the single update it counts belongs to
    // the hit below.
    controller->GetEquipmentHolders()[0]->Updated.AddListener([&](ItemHolder&) { ++updates; });
    // A hit of -10 costs one point of wear, not ten: slot 0 goes from 60 to 59, and slot 2 goes
    // from 1 to 0 and is emptied.
    ASSERT_TRUE(player->ChangeHealth.Try(HealthEventData(-10, DamageType::Generic)));
    EXPECT_EQ(WornDurability(0)->Float(), ItemProperty::Float(59, 60));
    EXPECT_EQ(updates, 1) << "the wear is sent so the slot redraws";
    // The arrows have no durability to lose, so the hit leaves the stack of 3 whole.
    EXPECT_EQ(controller->GetEquipmentHolders()[1]->CurrentItem()->CurrentInStack(), 3);
    EXPECT_FALSE(controller->GetEquipmentHolders()[2]->HasItem()) << "a piece at 1 breaks";
}

TEST_F(InventoryPlayerTest, DeathClosesTheScreenAndClearsEveryPlayerCollection) {
    int added = 0;
    controller->AddItemToCollection("Arrow", 30, "Inventory", added);
    controller->AddItemToCollection("Arrow", 5, "Hotbar", added);
    // The screen is opened first, otherwise finding it closed after the death would prove nothing.
    controller->InventoryAction();
    player->Death.Send();
    EXPECT_TRUE(controller->IsClosed());
    // All three lists were filled beforehand, with 30 arrows taking up two inventory slots, so
    // clearing just the first slot or a single list would be noticed.
    for (const auto* list :
         {&controller->InventoryHolders(), &controller->HotbarHolders(), &controller->GetEquipmentHolders()})
        for (const auto& holder : *list) EXPECT_FALSE(holder->HasItem());
    EXPECT_TRUE(Engine::GameObject::FindObjectsOfType<RecordingPickup>().empty()) << "nothing is dropped";
}

TEST_F(InventoryPlayerTest, ABoundPlayerCanBeReplaced) {
    auto* other = Engine::GameObject::Create("Other")->AddComponent<PlayerEventHandler>();
    // Binding another player has to detach the controller from the first one's events. The first
    // hub still exists and sends its death below, which must leave the worn items alone.
    controller->SetPlayer(other);
    player->Death.Send();
    EXPECT_TRUE(controller->GetEquipmentHolders()[0]->HasItem()) << "the old hub no longer reaches the inventory";
    other->Death.Send();
    EXPECT_FALSE(controller->GetEquipmentHolders()[0]->HasItem());
}

} // namespace
} // namespace Emberwild
