/*
 * Tests the item grids and the screen root that finds them by name. A grid is bound to a list of
 * holders through Setup, which links one slot to each holder, and its item calls then work on
 * those holders in slot order. The tests cover binding again with fewer or more holders, refused
 * bindings, adding and removing items, and the preview of grids not yet bound. Tests that bind
 * grids anew use NewHolders, while the others rely on the grids prepared by ScreenTest.
 */
#include "game/items/gui/ItemContainer.h"

#include "engine/core/LogCapture.h"
#include "tests/game/items/gui/ScreenFixture.h"

namespace Emberwild::Testing {
namespace {

using ItemContainerTest = ScreenTest;

// Each holder is a separate object, so a slot linked to the wrong one can be told apart by
// comparing pointers.
CollectionUtils::HolderList NewHolders(int count) {
    CollectionUtils::HolderList holders;
    for (int i = 0; i < count; ++i) holders.push_back(std::make_shared<ItemHolder>());
    return holders;
}

TEST_F(ItemContainerTest, TheScreenRootFindsEveryGridAndWarnsAboutAMissingName) {
    std::vector<std::string> names;
    for (const auto& container : gui->Containers) names.push_back(container->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Inventory", "Head", "Feet", "Hotbar", "Loot", "FurnaceInput",
                                               "FurnaceFuel", "FurnaceOutput", "CampfireInput", "CampfireFuel",
                                               "CampfireOutput", "AnvilInput", "AnvilResult"}))
        << "the grids inside the closed windows are found too";
    EXPECT_EQ(Grid("Inventory").Slots().size(), 24u);
    EXPECT_EQ(Grid("Hotbar").Slots().size(), 6u);
    Engine::LogCapture log;
    EXPECT_EQ(gui->GetContainer("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No container with the name Nowhere found!"));
}

TEST_F(ItemContainerTest, AGridIsOpenWhenBoundAndItsWindowIsOpen) {
    // The inventory grid depends on its window, so it reads as closed until the inventory opens,
    // while the hotbar has no window to wait for.
    EXPECT_FALSE(Grid("Inventory").IsOpen());
    EXPECT_TRUE(Grid("Hotbar").IsOpen()) << "no window: open once bound";
    OpenInventory();
    EXPECT_TRUE(Grid("Inventory").IsOpen());
}

TEST_F(ItemContainerTest, RebindingReusesSlotsAndUnlinksTheExtraOnes) {
    GUISystem::ItemContainer& hotbar = Grid("Hotbar");
    // Copies of the slot and holder lists from before the change. They keep the old holders alive
    // and allow the later slots to be compared with the original ones.
    std::vector<GUISystem::Slot*> before = hotbar.Slots();
    CollectionUtils::HolderList old = hotbar.Holders();
    // Two bindings in a row with three holders must both end at the first three of the six slots.
    // Slots 3 to 5 are hidden and lose their holder.
    hotbar.Setup(NewHolders(3));
    hotbar.Setup(NewHolders(3)); // a station screen opening again
    std::vector<GUISystem::Slot*> after = hotbar.Slots();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_TRUE(std::equal(after.begin(), after.end(), before.begin()));
    for (std::size_t i = 3; i < before.size(); ++i) {
        EXPECT_FALSE(before[i]->gameObject().activeSelf());
        EXPECT_FALSE(before[i]->ItemHolder) << "an extra slot must not take drops for an old holder";
    }
    int oldRedraws = 0;
    // Slot 4 is one of the hidden ones. Adding Wood to its former holder must not redraw it, which
    // shows that it has stopped listening and not merely become invisible.
    before[4]->Refreshed.AddListener([&](GUISystem::Slot&) { ++oldRedraws; });
    int added = 0;
    old[4]->TryAddItem(database->Categories()[0].Items()[0], 1, added);
    EXPECT_EQ(oldRedraws, 0);

    // The grid has now been set up repeatedly with the same slots. If each Setup subscribed to
    // them again, one click would be forwarded several times.
    int forwarded = 0;
    hotbar.Slot_PointerUp.AddListener([&](Engine::PointerEventData&, GUISystem::Slot&) { ++forwarded; });
    Click(Center("Hotbar", 1));
    EXPECT_EQ(forwarded, 1) << "each slot's events are forwarded once";

    // Eight holders exceed the six slots the grid began with, so the hidden ones must be active
    // again and more are needed. The last check ties slot 7 to holder 7.
    hotbar.Setup(NewHolders(8));
    ASSERT_EQ(hotbar.Slots().size(), 8u);
    for (GUISystem::Slot* slot : hotbar.Slots()) {
        EXPECT_TRUE(slot->gameObject().activeSelf());
        EXPECT_EQ(slot->Parent.Get(), &hotbar);
    }
    EXPECT_EQ(hotbar.Slots()[7]->ItemHolder, hotbar.Holders()[7]);
}

TEST_F(ItemContainerTest, BindingRefusesWithoutATemplateOrOnATemplate) {
    Engine::LogCapture log;
    auto* bare =
        Engine::GameObject::Create("Bare", &screen.Root->transform())->AddComponent<GUISystem::ItemContainer>("Bare");
    bare->Setup(NewHolders(2));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "You tried to create slots for this container, but the slot template is null / not "
                             "assigned in the inspector!"));
    EXPECT_FALSE(bare->IsSetUp());

    auto* authored = Engine::GameObject::CreateTemplate("Authored")->AddComponent<GUISystem::ItemContainer>("Authored");
    // A slot template is assigned here so that the missing one cannot be the cause. What remains
    // is that the container itself belongs to a template object.
    authored->m_SlotTemplate = Grid("Hotbar").m_SlotTemplate;
    authored->Setup(NewHolders(2));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "You can't create the container when the application is not playing."));
    EXPECT_FALSE(authored->IsSetUp());
}

TEST_F(ItemContainerTest, AddingRemovingAndCountingGoThroughTheSlotsInOrder) {
    GUISystem::ItemContainer& grid = Grid("Inventory");
    int added = 0, removed = 0;
    // Wood stacks to 20, so 30 fill slot 0 and put 10 into slot 1.
    EXPECT_TRUE(grid.TryAddItem("Wood", 30, added));
    EXPECT_EQ(added, 30);
    EXPECT_EQ((std::vector<int>{Stack("Inventory", 0), Stack("Inventory", 1)}), (std::vector<int>{20, 10}));
    ItemDataPtr wood;
    database->FindItemByName("Wood", wood);
    EXPECT_EQ(grid.GetItemCount(wood->Id()), 30);
    EXPECT_EQ(grid.GetItemCount("Wood"), 30);

    // The third argument is a slot index. The grid has indices 0 to 23, so 24 is refused, while
    // index 1 takes the 5 and goes from 10 to 15.
    EXPECT_FALSE(grid.TryAddItem(wood, 5, 24, added)) << "past the last slot";
    EXPECT_TRUE(grid.TryAddItem(wood, 5, 1, added));
    EXPECT_EQ(Stack("Inventory", 1), 15);

    // 35 Wood lie in two stacks, so taking 22 must reach beyond any single stack of 20 and leaves
    // 13.
    grid.RemoveItems("Wood", 22, removed);
    EXPECT_EQ(removed, 22);
    EXPECT_EQ(grid.GetItemCount("Wood"), 13);

    Engine::LogCapture log;
    // The database has no "Gold". The count must be 0 and not a value left from an earlier call,
    // and the unknown name is logged once.
    EXPECT_FALSE(grid.TryAddItem("Gold", 1, added));
    EXPECT_EQ(added, 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Gold"), 1);
}

TEST_F(ItemContainerTest, AnAddedItemKeepsItsWearAndExactObjectsAreFoundAndRemoved) {
    ItemDataPtr axe;
    database->FindItemByName("Axe", axe);
    ItemProperty::ValueList worn{Durability(12, 60)};
    // The axe has 12 of 60 durability left, unlike the fresh 30 of the database. Finding 12 on the
    // placed item shows that the wear came along.
    SavableItem loose(axe, 1, &worn);
    GUISystem::ItemContainer& hotbar = Grid("Hotbar");
    ASSERT_TRUE(hotbar.TryAddItem(loose));
    const SavableItemPtr& placed = HolderOf("Hotbar", 0).CurrentItem();
    EXPECT_FLOAT_EQ(placed->GetPropertyValue("Durability")->Float().Current(), 12);
    // HasItem and TryRemoveItem go by object, not by name. The loose axe is therefore not found,
    // and the inventory refuses to remove an axe that lies in the hotbar.
    EXPECT_FALSE(hotbar.HasItem(loose)) << "a new stack, not the same object";
    EXPECT_TRUE(hotbar.HasItem(*placed));
    EXPECT_FALSE(Grid("Inventory").TryRemoveItem(*placed));
    EXPECT_TRUE(hotbar.TryRemoveItem(*placed));
    EXPECT_FALSE(HolderOf("Hotbar", 0).HasItem());
}

TEST_F(ItemContainerTest, ThePreviewShowsEmptySlotsOnGridsThatAreNotBoundYet) {
    auto* preview = Engine::GameObject::Create("Preview", &screen.Root->transform())
                        ->AddComponent<GUISystem::ItemContainer>("Preview");
    preview->m_SlotTemplate = Grid("Hotbar").m_SlotTemplate;
    preview->m_PreviewSize = 3;
    // Registers the new grid by hand, because ApplyForAllCollections is expected to reach it
    // through this list. It has a template and a preview size but no holders, so its three slots
    // must appear without any.
    gui->Containers.emplace_back(preview);
    gui->ApplyForAllCollections();
    EXPECT_EQ(preview->transform().childCount(), 3);
    EXPECT_FALSE(preview->transform().GetChild(0)->gameObject().GetComponent<GUISystem::Slot>()->ItemHolder);
    EXPECT_EQ(Grid("Hotbar").Slots().size(), 6u) << "a bound grid keeps its slots";
    EXPECT_TRUE(SlotOf("Hotbar", 5).ItemHolder);
}

} // namespace
} // namespace Emberwild::Testing
