/*
 * Checks what tool hits do to trees and rocks: the damage, the loot with its notices, and the
 * bookkeeping of the managers that own them. A hit with the right tool lowers the health and gives
 * loot straight into the inventory, so the tests read the item counts and the notices. When the
 * health is used up the object reports it once and goes in the next frame. The managers identify
 * their objects by index, and so the tests also check that the entries left behind keep their
 * places.
 */
#include <cmath>
#include <map>

#include "game/core/ProbabilityUtils.h"
#include "game/world/DetailSpawnData.h"
#include "game/world/MineableStone.h"
#include "game/world/MineableTree.h"
#include "game/world/RocksManager.h"
#include "tests/game/world/GatheringFixture.h"

namespace Emberwild::Testing {
namespace {

using Mining = GatheringTest;

// Made as a MineableTree, so CutWood is the purpose that counts. Some tests hit it without
// stepping a frame first, so hits must work right after creation.
MineableObject* Mineable(std::vector<LootItem> loot, const char* name = "Tree") {
    MineableObject* m = Engine::GameObject::Create(name)->AddComponent<MineableTree>();
    m->m_Loot = std::move(loot);
    return m;
}

// Adds up the amounts of all notices for one item. A line with another wording or colour is
// skipped, so a changed format shows up as a sum of 0.
int Gathered(const std::vector<std::string>& notices, const std::string& item) {
    int sum = 0;
    const std::string head = "Gathered <color=#FFEB04>" + item + "</color> x ";
    for (const std::string& line : notices)
        if (line.starts_with(head)) sum += std::stoi(line.substr(head.size()));
    return sum;
}

TEST_F(Mining, TwentyHitsOfTenFellTheTreeAndEveryHitGivesLoot) {
    MineableObject* tree = Mineable({{"Wood", 1, 1, 2}});
    Frame();
    // Each hit does 5 damage, so 19 hits take 95 of the 100 health.
    for (int hit = 1; hit <= 19; ++hit) tree->OnToolHit({ToolPurpose::CutWood}, 10, 1);
    EXPECT_FLOAT_EQ(tree->Health(), 5.0f) << "(1 - 0.5) x 10 a hit";
    EXPECT_FALSE(tree->IsDestroyed());
    int destroyed = 0;
    tree->Destroyed.AddListener(Delegate<void()>(DelegateKey{this, 1}, [&] { ++destroyed; }));
    // One fitting purpose among several is enough.
    tree->OnToolHit({ToolPurpose::BreakRocks, ToolPurpose::CutWood}, 10, 1);
    // Sent before the frame that removes the tree, so the tree still exists and must give neither
    // loot nor a second event.
    tree->OnToolHit({ToolPurpose::CutWood}, 10, 1);
    Frame();
    EXPECT_EQ(destroyed, 1) << "the 20th hit destroys it, later hits are ignored";
    EXPECT_EQ(Count("Wood"), 20);
    EXPECT_EQ(Gathered(Notices(), "Wood"), 20);
    EXPECT_TRUE(Engine::GameObject::FindObjectsOfType<MineableObject>().empty());
}

TEST_F(Mining, TheWrongToolNeitherDamagesNorGivesLoot) {
    MineableObject* tree = Mineable({{"Wood", 1, 1, 2}});
    tree->OnToolHit({ToolPurpose::BreakRocks}, 100, 1);
    // A tool without a purpose counts as a wrong one.
    tree->OnToolHit({}, 100, 1);
    EXPECT_FLOAT_EQ(tree->Health(), 100.0f);
    EXPECT_EQ(Count("Wood"), 0);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(Mining, LootAmountsFollowTheRangeAndTheEfficiency) {
    MineableObject* tree = Mineable({{"Wood", 1, 1, 3}});
    tree->m_Resistance = 1.0f; // endless
    std::map<int, int> seen;
    for (int hit = 0; hit < 60; ++hit) {
        const int before = Count("Fibre") + Count("Wood");
        tree->OnToolHit({ToolPurpose::CutWood}, 1, 1);
        ++seen[Count("Wood") - before];
        // The inventory holds 40 and a hit adds at most 2, so trimming above 30 leaves room and no
        // amount is cut short by a full slot.
        if (Count("Wood") > 30) inventory->RemoveItems("Wood", 20);
    }
    // Two different amounts and no more, which rules out hits that give 0 or 3.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0) << "1 or 2 from a range of 1 to 3";
    // Wood may fill both slots, and Fibre needs one of its own.
    inventory->RemoveItems("Wood", Count("Wood"));
    MineableObject* fixed = Mineable({{"Fibre", 1, 1, 1}});
    fixed->OnToolHit({ToolPurpose::CutWood}, 1, 1.5f);
    EXPECT_EQ(Count("Fibre"), 2) << "ceil(1 x 1.5)";
}

TEST_F(Mining, AFullInventoryGetsNoGatherMessage) {
    int added = 0;
    // 40 Stone fill both slots, so the hit gathers nothing and must not announce anything.
    inventory->AddItemToCollection("Stone", 40, "Inventory", added);
    MineableObject* tree = Mineable({{"Wood", 1, 2, 2}});
    tree->OnToolHit({ToolPurpose::CutWood}, 10, 1);
    EXPECT_TRUE(Notices().empty());
    // 0.921569 x 255 is 235, or EB, and 0.0156863 x 255 is 4, or 04; alpha is left out. This is
    // the colour that Gathered looks for.
    EXPECT_EQ(MineableObject::HexColor({1.0f, 0.921569f, 0.0156863f, 1.0f}), "#FFEB04");
}

TEST_F(Mining, TheWeightedPickFollowsTheWeights) {
    // An empty list has no index to return, hence -1. In the next case the weights of 0 leave
    // index 1 as the sole choice.
    EXPECT_EQ(ProbabilityUtils::RandomChoiceFollowingDistribution({}), -1);
    EXPECT_EQ(ProbabilityUtils::RandomChoiceFollowingDistribution({0, 5, 0}), 1);
    int counts[2] = {0, 0};
    for (int i = 0; i < 4000; ++i) ++counts[ProbabilityUtils::RandomChoiceFollowingDistribution({1, 3})];
    // Weight 3 of 4 is 0.75. Over 4000 draws the share usually strays by about 0.007, so 0.04
    // leaves ample room.
    EXPECT_NEAR(counts[1] / 4000.0, 0.75, 0.04);
    DetailSpawnData details;
    EXPECT_EQ(details.GetTreePrefab(), nullptr);
    details.m_RockList = {{"Rocks/Small", 0}, {"Rocks/Big", 2}};
    EXPECT_EQ(details.GetRockPrefab()->Object, "Rocks/Big");
}

using Forest = ForestTest;

TEST_F(Forest, EveryInstanceKeepsItsIndexAndAFelledOneIsHiddenOnTheTerrain) {
    ASSERT_EQ(manager->Trees().size(), 3u);
    EXPECT_TRUE(manager->Trees()[0]);
    EXPECT_FALSE(manager->Trees()[1]) << "no creator for prototype 7: an empty entry keeps the indices";
    MineableObject* third = manager->Trees()[2].Get();
    ASSERT_TRUE(third);
    // The third tree lies at 0.3 of a terrain 100 units wide.
    EXPECT_NEAR(third->transform().position().x, 30.0f, 1e-3f);
    for (int i = 0; i < 20; ++i) third->OnToolHit({ToolPurpose::CutWood}, 10, 1);
    Frame();
    // The index is that of the terrain's own list. Had the empty entry been dropped, the tree
    // would be recorded as 1.
    EXPECT_EQ(manager->Felled(), (std::set<int>{2}));
    // A height of 0 hides the tree while its instance stays in the list; removing it would shift
    // the indices after it.
    EXPECT_FLOAT_EQ(terrain->terrainData()->treeInstances()[2].heightScale, 0.0f);
    EXPECT_FLOAT_EQ(terrain->terrainData()->treeInstances()[0].heightScale, 1.0f);
}

TEST_F(Forest, ACreatorWithoutAPrefabIsAnError) {
    TreeCreator creator{.m_PrototypeIndex = 4};
    EXPECT_EQ(creator.CreateTree(*manager, *terrain, {}, 0), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "[TreeCreator] - This tree creator has no tree prefab assigned! | Prototype Index: 4"));
}

TEST_F(Forest, TheTerrainGetsItsTreesBackWhenTheManagerGoes) {
    MineableObject* first = manager->Trees()[0].Get();
    for (int i = 0; i < 20; ++i) first->OnToolHit({ToolPurpose::CutWood}, 10, 1);
    Engine::Object::Destroy(&terrain->gameObject());
    // The data outlives the scene object.
    const auto data = terrain->terrainData();
    // The manager goes in this frame and gives the felled tree its height back, which matters
    // because the data is kept beyond the scene.
    Frame();
    EXPECT_FLOAT_EQ(data->treeInstances()[0].heightScale, 1.0f);
}

TEST_F(Mining, ABrokenRockGoesThroughItsManagerOnce) {
    RocksManager* rocks = Engine::GameObject::Create("Rocks")->AddComponent<RocksManager>();
    std::vector<MineableStone*> stones;
    for (int i = 0; i < 2; ++i) {
        MineableStone* stone = Engine::GameObject::Create("Rock")->AddComponent<MineableStone>();
        stone->m_RequiredToolPurpose = ToolPurpose::BreakRocks;
        // The index must match the stone's place in the manager's list, since that is how a break
        // is recorded.
        stone->index = i;
        stone->manager = rocks;
        rocks->stones.emplace_back(&stone->gameObject());
        stones.push_back(stone);
    }
    Frame();
    for (int i = 0; i < 20; ++i) stones[1]->OnToolHit({ToolPurpose::BreakRocks}, 10, 1);
    // Rock 1 is already broken and 5 lies outside the list of two; neither call may add to the
    // record.
    rocks->DestroyRock(1);
    rocks->DestroyRock(5);
    Frame();
    EXPECT_EQ(rocks->Broken(), (std::set<int>{1}));
    EXPECT_TRUE(rocks->stones[0]);
    // The entry stays in the list but no longer refers to an object, so the places of the others
    // hold.
    EXPECT_FALSE(rocks->stones[1]);
}

} // namespace
} // namespace Emberwild::Testing
