/*
 * Checks how a loot box opens, closes and fills itself, and how single items are generated from
 * the database. The fixture's template reads its settings at spawn time, so a test changes them
 * first and spawns afterwards. Interaction runs from the box through the inventory controller's
 * state, and closing the inventory closes the box in turn.
 */
#include "game/core/PlayerEventHandler.h"
#include "tests/game/stations/StationFixture.h"

namespace Emberwild::StationsTest {
namespace {

class Boxes : public StationFixture {
protected:
    Boxes() {
        // The lambda reads withLid and initial through this, and hands the items over before the
        // box's first frame. Because it holds the fixture's pointer, the destructor has to
        // unregister it.
        Engine::Templates::Register("Test/Box", [this] {
            Engine::GameObject* box = Engine::GameObject::Create("Box");
            Engine::GameObject* lid = withLid ? Engine::GameObject::Create("Lid", &box->transform()) : nullptr;
            auto* loot = box->AddComponent<LootObject>();
            if (lid) loot->m_Cover = &lid->transform();
            loot->m_InitialItems = initial;
            return box;
        });
        player = Engine::GameObject::Create("Player")->AddComponent<PlayerEventHandler>();
        // Takes the place of a loot screen: opening a container succeeds exactly when the
        // inventory accepts the Loot state.
        inventory->OpenLootContainer.SetTryer(
            [this](LootObject*&) { return inventory->SetState.Try(InventoryState::Loot); });
    }
    ~Boxes() override { Engine::Templates::Unregister("Test/Box"); }

    bool withLid = true;
    std::vector<ItemToGenerate> initial;
    PlayerEventHandler* player = nullptr;
};

TEST_F(Boxes, TheLidOpensToSixtyDegreesAndClosesWithTheInventory) {
    LootObject* box = Spawn<LootObject>("Test/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ItemHolders.size(), 8u);
    box->OnInteract(*player);
    EXPECT_TRUE(box->Open());
    Seconds(2);
    EXPECT_NEAR(box->m_CurrentRotation, 60.0f, 0.11f);
    inventory->SetState.Try(InventoryState::Closed);
    // Open() changes at once, while the lid needs frames to turn back.
    EXPECT_FALSE(box->Open());
    Seconds(2);
    EXPECT_NEAR(box->m_CurrentRotation, 0.0f, 0.11f);
}

TEST_F(Boxes, ABoxWithoutALidNeverLocks) {
    withLid = false;
    LootObject* box = Spawn<LootObject>("Test/Box");
    ASSERT_NE(box, nullptr);
    box->OnInteract(*player);
    EXPECT_FALSE(box->Open());
    Forge(*box, "OpenRPC", {true}, 3);
    EXPECT_FALSE(box->Open());
    // Closed first, so that the Loot state checked below can come only from the second
    // interaction.
    inventory->SetState.Try(InventoryState::Closed);
    box->OnInteract(*player);
    EXPECT_EQ(inventory->State.Get(), InventoryState::Loot) << "a second open is not refused";
}

TEST_F(Boxes, TheOwnerFillsTheInitialSlots) {
    initial.resize(4);
    initial[0].m_Random = true;
    for (auto [i, name] : {std::pair{1, "Water Bottle"}, {2, "Canned Beans"}, {3, "Bandage"}})
        initial[static_cast<std::size_t>(i)].m_CustomName = name;
    LootObject* box = Spawn<LootObject>("Test/Box");
    ASSERT_NE(box, nullptr);
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(box->ItemHolders[i]->HasItem()) << i;
        const int amount = box->ItemHolders[i]->CurrentItem()->CurrentInStack();
        // Slot 0 holds a random item and only has to be filled; the named entries must come in
        // amounts of 1 to 3.
        if (i > 0) {
            EXPECT_TRUE(amount >= 1 && amount <= 3) << amount;
        }
    }
    EXPECT_EQ(box->ItemHolders[1]->CurrentItem()->Name(), "Water Bottle");
    EXPECT_FALSE(box->ItemHolders[4]->HasItem());
}

TEST(ItemGeneration, ARandomItemIsNeverTheLastOfTheDatabase) {
    const auto database = Content::LoadShippedItemDatabase();
    ItemToGenerate random;
    random.m_Random = true;
    Engine::Random::InitState(3);
    for (int i = 0; i < 2000; ++i) {
        const ItemDataPtr data = random.GenerateItemData(*database);
        ASSERT_NE(data, nullptr);
        // With 10 items the highest id allowed here would be 8. The fixed seed repeats the same
        // 2000 draws on each run.
        EXPECT_LT(data->Id(), database->GetItemCount() - 1);
    }
    ItemToGenerate unknown;
    unknown.m_CustomName = "No Such Item";
    SavableItemPtr item;
    EXPECT_FALSE(unknown.TryGenerate(*database, item));
}

} // namespace
} // namespace Emberwild::StationsTest
