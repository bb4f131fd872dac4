/*
 * Runs smelting stations through whole burns in simulated time and checks slots, progress, sent
 * calls, the lock and the screen. Putting fuel and input into their slots is what lights a
 * station, and taking either away, or using it up, stops it. The remaining times live on the items
 * themselves, so the tests read them from the slots. Calls from other players are forged straight
 * into the station's view, and the timings in one test often explain the numbers in another.
 */
#include <cmath>
#include <limits>

#include "game/core/MessageDisplayer.h"
#include "game/core/PlayerEventHandler.h"
#include "game/stations/gui/SmeltingStationGUI.h"
#include "tests/game/stations/StationFixture.h"

namespace Emberwild::StationsTest {
namespace {

class Smelting : public StationFixture {
protected:
    // The type is set after the first frame has run, so it must be in place before fuel and input
    // go in. Gives null when the spawn failed.
    SmeltingStation* Station(SmeltingStationType type) {
        SmeltingStation* station = Spawn<SmeltingStation>("Test/Station");
        if (station) station->m_Type = type;
        return station;
    }
    // A station of `type` burning `fuel` (one) on `amount` of `input`.
    SmeltingStation* Lit(SmeltingStationType type, const char* fuel, const char* input, int amount) {
        SmeltingStation* station = Station(type);
        if (!station) return nullptr;
        Put(*station->FuelSlot, fuel, 1);
        Put(*station->InputSlot, input, amount);
        return station;
    }
    // Adds up stack sizes over the loot slots only; fuel and input are left out.
    static int CountOf(const SmeltingStation& s, const std::string& name) {
        int count = 0;
        for (const auto& slot : s.LootSlots)
            if (slot->HasItem() && slot->CurrentItem()->Name() == name) count += slot->CurrentItem()->CurrentInStack();
        return count;
    }
};

TEST_F(Smelting, ACampfireCooksWhileOneWoodLastsAndTheRawMeatKeepsItsRemainingTime) {
    SmeltingStation* fire = Station(SmeltingStationType::Campfire);
    ASSERT_NE(fire, nullptr);
    // Attached before the fuel goes in, because the fire switches the area on at once, without a
    // frame in between.
    fire->m_DamageArea = fire->gameObject().AddComponent<DamageArea>();
    Put(*fire->InputSlot, "Raw Meat", 2);
    Put(*fire->FuelSlot, "Wood", 1);
    EXPECT_TRUE(fire->IsBurning.Get());
    EXPECT_TRUE(fire->m_DamageArea->Active) << "the flames hurt while they burn";
    Seconds(21);
    EXPECT_EQ(CountOf(*fire, "Cooked Meat"), 1);
    ASSERT_TRUE(fire->InputSlot->HasItem());
    EXPECT_EQ(fire->InputSlot->CurrentItem()->CurrentInStack(), 1);
    // One meat takes about 10 seconds. The wood lasts about 15, so the second meat has had 5 of
    // its 10 when the fire dies, and keeps the other 5.
    EXPECT_NEAR(PropertyOf(*fire->InputSlot, "Burn Time"), 5.0f, 0.3f);
    EXPECT_FALSE(fire->FuelSlot->HasItem());
    EXPECT_FALSE(fire->IsBurning.Get());
    EXPECT_EQ(fire->Progress.Get(), 0.0f);
    EXPECT_FALSE(fire->m_DamageArea->Active);
}

TEST_F(Smelting, AFurnaceSmeltsOneOreAndStopsWithTheCharcoalHalfBurned) {
    SmeltingStation* furnace = Lit(SmeltingStationType::Furnace, "Charcoal", "Iron Ore", 1);
    ASSERT_NE(furnace, nullptr);
    Seconds(25);
    EXPECT_EQ(CountOf(*furnace, "Iron Ingot"), 1);
    EXPECT_FALSE(furnace->InputSlot->HasItem());
    // The ore needs 20 seconds and the charcoal holds 40, so 20 remain. A furnace that burned on
    // without input would show 15 after these 25 seconds.
    EXPECT_NEAR(PropertyOf(*furnace->FuelSlot, "Fuel Time"), 20.0f, 0.3f);
    EXPECT_FALSE(furnace->IsBurning.Get());
}

TEST_F(Smelting, BurnTicksSendOnlyTheProgressAndAFinishedUnitSendsItsSlots) {
    SmeltingStation* fire = Lit(SmeltingStationType::Campfire, "Charcoal", "Raw Meat", 2);
    ASSERT_NE(fire, nullptr);
    // Stops just past a tick, so that the one-second window below does not begin on a tick's edge.
    // Ticks come every 0.1 seconds, which makes ten progress calls.
    Seconds(1.02);
    const std::uint64_t calls = fire->Sync().SentCalls(), slots = fire->Sync().SentSlotChanges();
    Seconds(1.0);
    EXPECT_EQ(fire->Sync().SentSlotChanges(), slots) << "burn and fuel times are not on the wire";
    EXPECT_NEAR(static_cast<double>(fire->Sync().SentCalls() - calls), 10.0, 1.0) << "one progress per tick";
    // Brings the total to 10.12 seconds, just past the end of the first meat.
    Seconds(8.1);
    EXPECT_EQ(fire->Sync().SentSlotChanges() - slots, 2u) << "the cooked meat, and one raw meat fewer";
}

TEST_F(Smelting, TakingTheFuelOutStopsAndPuttingItBackResumesWithTheValuesInTheSlots) {
    SmeltingStation* furnace = Lit(SmeltingStationType::Furnace, "Charcoal", "Iron Ore", 1);
    ASSERT_NE(furnace, nullptr);
    Seconds(5.05);
    // Holding the pointer keeps the charcoal alive outside the slot, with the fuel time it has
    // left.
    const SavableItemPtr fuel = furnace->FuelSlot->CurrentItem();
    furnace->FuelSlot->SetItem(nullptr);
    EXPECT_FALSE(furnace->IsBurning.Get());
    const float burnLeft = PropertyOf(*furnace->InputSlot, "Burn Time");
    // About 5 of the ore's 20 seconds are gone; the tolerance allows for one tick more or less.
    EXPECT_NEAR(burnLeft, 15.0f, 0.15f);
    Seconds(2);
    EXPECT_EQ(PropertyOf(*furnace->InputSlot, "Burn Time"), burnLeft) << "nothing burns without fuel";
    furnace->FuelSlot->SetItem(fuel);
    EXPECT_TRUE(furnace->IsBurning.Get());
    // Slightly more than the 15 seconds left. Had the ore started over, it would need 20 and no
    // ingot would be there yet.
    Seconds(15.2);
    EXPECT_EQ(CountOf(*furnace, "Iron Ingot"), 1);
}

TEST_F(Smelting, FullOutputsLoseTheResultAndTheBurningGoesOn) {
    SmeltingStation* fire = Station(SmeltingStationType::Campfire);
    ASSERT_NE(fire, nullptr);
    // 50 is a full stack of stone, so no loot slot can take the cooked meat.
    for (const auto& slot : fire->LootSlots) Put(*slot, "Stone", 50);
    Put(*fire->FuelSlot, "Charcoal", 1);
    Put(*fire->InputSlot, "Raw Meat", 2);
    Seconds(10.2);
    EXPECT_EQ(CountOf(*fire, "Cooked Meat"), 0);
    EXPECT_EQ(fire->InputSlot->CurrentItem()->CurrentInStack(), 1);
    EXPECT_TRUE(fire->IsBurning.Get());
}

TEST_F(Smelting, CallsFromAnotherClientThatAreNotItsToSendChangeNothing) {
    SmeltingStation* furnace = Lit(SmeltingStationType::Furnace, "Charcoal", "Iron Ore", 1);
    ASSERT_NE(furnace, nullptr);
    // Leaves the true progress near 0.05, far from the forged 0.9 and below the 0.2 checked later.
    Seconds(1);
    const int fuelSlot = furnace->m_LootContainerSize;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Net::ActorNumber stranger = 7;
    Forge(*furnace, "BurnRPC", {false}, stranger);
    Forge(*furnace, "ProgressRPC", {0.9f}, stranger);
    // The arguments are slot, item id, amount and durability, with -1 as the durability where none
    // applies. Each row breaks one rule. The durability rows aim at loot slot 0 and most others at
    // the fuel slot, which are the two slots checked afterwards.
    struct Case {
        const char* why;
        Net::Values args;
    } cases[] = {
        {"slot outside", {99, Id("Stone"), 1, -1.0f}},
        {"negative slot", {-2, Id("Stone"), 1, -1.0f}},
        {"unknown id", {fuelSlot, 100000, 1, -1.0f}},
        {"amount 0", {fuelSlot, Id("Stone"), 0, -1.0f}},
        {"amount above the stack", {fuelSlot, Id("Stone"), 51, -1.0f}},
        {"durability not finite", {0, Id("Stone Pickaxe"), 1, nan}},
        {"durability above the default", {0, Id("Stone Pickaxe"), 1, 61.0f}},
        {"wrong types", {fuelSlot, 1.0f, 1, -1.0f}},
        {"too few", {fuelSlot}},
    };
    for (const Case& c : cases) Forge(*furnace, "SetItemRPC", c.args, stranger);
    EXPECT_TRUE(furnace->IsBurning.Get()) << "a forged stop is refused";
    EXPECT_LT(furnace->Progress.Get(), 0.2f);
    EXPECT_EQ(furnace->FuelSlot->CurrentItem()->Name(), "Charcoal");
    EXPECT_FALSE(furnace->LootSlots[0]->HasItem());
    // Eleven calls are refused, but no time passes between them, so BurnRPC, ProgressRPC and
    // SetItemRPC log one warning each.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "refused"), 3) << "one warning per sender, call and second";

    // A player's own slot change is accepted, silently.
    Forge(*furnace, "SetItemRPC", {0, Id("Stone Pickaxe"), 1, 30.0f}, stranger);
    ASSERT_TRUE(furnace->LootSlots[0]->HasItem());
    EXPECT_EQ(PropertyOf(*furnace->LootSlots[0], "Durability"), 30.0f);
    // The received durability must go to the new item's own copy. Written into the shared
    // definition, it would change every pickaxe made from it.
    ItemDataPtr pickaxe;
    GameController::ItemDatabase->FindItemById(Id("Stone Pickaxe"), pickaxe);
    EXPECT_EQ(pickaxe->PropertyValues().front()->Float().Current(), 60.0f) << "the definition keeps its value";
    // An item id of -1 empties the slot.
    Forge(*furnace, "SetItemRPC", {fuelSlot, -1, -1, -1.0f}, stranger);
    EXPECT_FALSE(furnace->IsBurning.Get()) << "the emptied fuel stops the burning on the master";
}

TEST_F(Smelting, TheLockIsReleasedOnlyByItsHolderOrWhenTheHolderLeaves) {
    SmeltingStation* furnace = Station(SmeltingStationType::Furnace);
    ASSERT_NE(furnace, nullptr);
    Forge(*furnace, "UsedRPC", {true}, 5);
    EXPECT_TRUE(furnace->Used());
    auto* display = Engine::GameObject::Create("Notices")->AddComponent<MessageDisplayer>();
    auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerEventHandler>();
    // Player 5 holds the lock, so the local player gets a notice and the inventory stays closed.
    furnace->OnInteract(*player);
    ASSERT_EQ(display->Lines().size(), 1u);
    EXPECT_EQ(display->Lines().front().Label.Text(), "Furnace is used by another player!");
    EXPECT_EQ(display->Lines().front().LineHeight, 16);
    EXPECT_TRUE(inventory->IsClosed());
    Forge(*furnace, "UsedRPC", {false}, 6);
    EXPECT_TRUE(furnace->Used()) << "another player cannot release it";
    // Called directly, since the offline room has no second player who could leave.
    furnace->Sync().OnPlayerLeftRoom(Net::Player{.actor = 6});
    EXPECT_TRUE(furnace->Used());
    furnace->Sync().OnPlayerLeftRoom(Net::Player{.actor = 5});
    EXPECT_FALSE(furnace->Used()) << "the holder left the room";
    // Locks again, now to check the ordinary release by the holder's own call.
    Forge(*furnace, "UsedRPC", {true}, 5);
    Forge(*furnace, "UsedRPC", {false}, 5);
    EXPECT_FALSE(furnace->Used());
}

TEST_F(Smelting, TheStationScreenOpensOnInteractAndClosesWhenItsStationGoes) {
    auto* gui = Engine::GameObject::Create("Furnace Window")->AddComponent<GUISystem::SmeltingStationGUI>();
    auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerEventHandler>();
    // Lit before the screen opens, so the screen has to pick up a fire that is already burning.
    SmeltingStation* furnace = Lit(SmeltingStationType::Furnace, "Charcoal", "Iron Ore", 1);
    ASSERT_NE(furnace, nullptr);
    furnace->OnInteract(*player);
    EXPECT_EQ(inventory->State.Get(), InventoryState::Furnace);
    EXPECT_EQ(gui->m_CurrentStation.Get(), furnace);
    EXPECT_TRUE(gui->IsBurning.Get()) << "the screen mirrors the fire";
    EXPECT_TRUE(furnace->Used());
    Engine::Object::Destroy(&furnace->gameObject());
    // The screen needs frames to notice that its station is gone. The furnace pointer must not be
    // used from here on.
    Seconds(0.1);
    EXPECT_TRUE(inventory->IsClosed()) << "a screen whose station went closes";
}

} // namespace
} // namespace Emberwild::StationsTest
