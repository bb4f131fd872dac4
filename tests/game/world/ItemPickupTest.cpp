/*
 * Follows a pickup from its creation to the inventory: what an interaction takes, what it
 * announces and what stays on the ground. An item reaches a pickup either as instantiation data,
 * as Drop sends it, or from the default fields of one placed in the scene. Where a test checks
 * whether the pickup is gone, it steps a frame first, because removal does not take effect at
 * once. Data that fails its checks leaves the pickup without an item, and interacting with it must
 * then give nothing.
 */
#include <limits>

#include "engine/core/GameObject.h"
#include "tests/game/world/GatheringFixture.h"

namespace Emberwild::Testing {
namespace {

using Pickup = GatheringTest;

TEST_F(Pickup, InteractAddsTheStackAnnouncesItAndRemovesThePickup) {
    ItemPickup* pickup = Drop("Stone", 5);
    ASSERT_TRUE(pickup && pickup->ItemToAdd);
    EXPECT_EQ(pickup->InteractionPrompt(), "Stone x 5");
    pickup->OnInteract(*hub);
    Frame();
    EXPECT_EQ(Count("Stone"), 5);
    EXPECT_EQ(Notices(), (std::vector<std::string>{"Picked up <color=yellow>Stone</color> x 5"}));
    EXPECT_TRUE(Pickups().empty());
}

TEST_F(Pickup, AFullInventoryKeepsThePickupAndSaysSo) {
    int added = 0;
    // Two slots of 20 are full with 40 Wood. The pickup does not turn to the one-slot hotbar
    // instead.
    inventory->AddItemToCollection("Wood", 40, "Inventory", added);
    ASSERT_EQ(added, 40);
    ItemPickup* pickup = Drop("Stone", 5);
    pickup->OnInteract(*hub);
    Frame();
    EXPECT_EQ(Count("Stone"), 0);
    EXPECT_EQ(Notices(), (std::vector<std::string>{"Inventory is full!"}));
    ASSERT_EQ(Pickups().size(), 1u) << "nothing was taken, so nothing may be lost";
    EXPECT_FALSE(Pickups()[0]->pickup);
}

TEST_F(Pickup, APartialAddAnnouncesWhatWasTakenAndLeavesTheRestLying) {
    int added = 0;
    inventory->AddItemToCollection("Wood", 20, "Inventory", added);
    // The first slot is full of Wood and 17 Stone leave room for 3 in the second, so of the 5
    // dropped 3 are taken and 2 stay in the pickup.
    inventory->AddItemToCollection("Stone", 17, "Inventory", added);
    Drop("Stone", 5)->OnInteract(*hub);
    Frame();
    EXPECT_EQ(Count("Stone"), 20);
    EXPECT_EQ(Notices(), (std::vector<std::string>{"Picked up <color=yellow>Stone</color> x 3"}));
    const std::vector<ItemPickup*> left = Pickups();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->ItemToAdd->CurrentInStack(), 2);
}

TEST_F(Pickup, ASecondPressBeforeTheObjectGoesTakesNothing) {
    ItemPickup* pickup = Drop("Stone", 2);
    pickup->OnInteract(*hub);
    // No frame has run, so the object still exists and the pickup itself must refuse the second
    // press; otherwise the count would be 4.
    pickup->OnInteract(*hub);
    Frame();
    EXPECT_EQ(Count("Stone"), 2);
}

TEST_F(Pickup, DurabilityFromTheDataIsKeptClampedOrLeftAtTheDefinitions) {
    const auto durability = [](const ItemPickup* p) {
        return p->ItemToAdd->GetPropertyValue("Durability")->Float().Current();
    };
    EXPECT_FLOAT_EQ(durability(Drop("Axe", 1, 12.5f)), 12.5f);
    EXPECT_FLOAT_EQ(durability(Drop("Axe", 1, 500.0f)), 60.0f) << "clamped to the default";
    EXPECT_FLOAT_EQ(durability(Drop("Axe", 1, -1.0f)), 60.0f) << "-1 keeps the definition's";
    // The sent durability changes the current value alone. The default stays 60, which is also the
    // limit that cut 500 down above.
    EXPECT_FLOAT_EQ(Drop("Axe", 1, 12.5f)->ItemToAdd->GetPropertyValue("Durability")->Float().Default(), 60.0f);
}

// Data a peer sent is checked before anything is given.
TEST_F(Pickup, BadInstantiationDataGivesNothingAndIsLogged) {
    // NaN compares false with everything, so a check that merely looks for values below or above
    // the limits would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row breaks one rule: too few values, a float where the stack must be an integer, an
    // unknown id, a building piece, a stack just below or just above 1 to 20, a durability that is
    // no number, and a durability for an item that has none. The text is matched as a part of the
    // logged line.
    const struct {
        Net::Values data;
        const char* why;
    } bad[] = {
        {{Net::Value(Id("Stone")), Net::Value(5)}, "instantiation data is not [item id, stack, durability]"},
        {{Net::Value(Id("Stone")), Net::Value(5.0f), Net::Value(-1.0f)}, "not [item id, stack, durability]"},
        {{Net::Value(99), Net::Value(1), Net::Value(-1.0f)}, "item id 99 is not in the database"},
        {{Net::Value(Id("Wall")), Net::Value(1), Net::Value(-1.0f)}, "'Wall' is a building piece"},
        {{Net::Value(Id("Stone")), Net::Value(0), Net::Value(-1.0f)}, "stack 0 of 'Stone' is outside 1..20"},
        {{Net::Value(Id("Stone")), Net::Value(21), Net::Value(-1.0f)}, "stack 21 of 'Stone' is outside 1..20"},
        {{Net::Value(Id("Axe")), Net::Value(1), Net::Value(nan)}, "durability of 'Axe' is not -1"},
        {{Net::Value(Id("Stone")), Net::Value(1), Net::Value(3.0f)}, "durability of 'Stone' is not -1"},
    };
    for (const auto& b : bad) {
        // A new capture for each row, so the counts below cover that row alone.
        Engine::LogCapture lines;
        Engine::GameObject* object = Engine::GameObject::Create("Peer");
        ItemPickup* pickup = object->AddComponent<ItemPickup>();
        // Lets the pickup start before the data arrives. It has no default item yet, and this must
        // not be logged as a warning.
        Frame();
        pickup->OnNetworkInstantiate({.path = "Pickups/Stone", .data = b.data});
        EXPECT_FALSE(pickup->ItemToAdd) << b.why;
        EXPECT_EQ(lines.Count(Engine::LogLevel::Warning, b.why), 1) << b.why;
        // Counting the prefix as well shows that bad data gives one warning in total, not one for
        // each check that follows.
        EXPECT_EQ(lines.Count(Engine::LogLevel::Warning, "[ItemPickup] - "), 1) << b.why;
        // With no item to give, the interaction has to do nothing, which the count after the loop
        // confirms.
        pickup->OnInteract(*hub);
        Engine::Object::Destroy(object);
    }
    Frame();
    EXPECT_EQ(Count("Stone") + Count("Axe"), 0);
}

TEST_F(Pickup, AScenePlacedPickupTakesItsDefaultItem) {
    Engine::GameObject* object = Engine::GameObject::Create("Placed");
    ItemPickup* pickup = object->AddComponent<ItemPickup>();
    pickup->m_DefaultItem = "Wood";
    pickup->m_DefaultAmount = 3;
    Engine::GameObject* walk = Engine::GameObject::Create("WalkOver");
    ItemPickup* walkOver = walk->AddComponent<ItemPickup>();
    walkOver->m_DefaultItem = "Wood";
    walkOver->m_PickupMethod = ItemPickup::PickupMethod::WalkOver;
    // The default item is read in this frame, so the fields have to be filled before it.
    Frame();
    EXPECT_EQ(pickup->InteractionPrompt(), "Wood x 3");
    walkOver->OnInteract(*hub);
    EXPECT_EQ(Count("Wood"), 0) << "a walk-over pickup does nothing on interact";
    pickup->OnInteract(*hub);
    EXPECT_EQ(Count("Wood"), 3);
}

} // namespace
} // namespace Emberwild::Testing
