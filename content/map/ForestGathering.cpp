/*
 * Sets up what players gather in the forest: trees, rocks and loose items.
 * RegisterGatheringTemplates supplies the templates that the other parts refer to by path, so it
 * has to run before trees or pickups are instantiated. BuildTreeManager sorts the terrain's trees
 * into prototypes and maps each prototype to a template, BuildRocksManager places rocks directly
 * on a jittered grid, and BuildClearingPickups leaves a routine that waits for the network room.
 * Distance to the nearest spawn point decides both which trees are drawn and where rocks may
 * stand.
 */
#include "content/map/ForestGathering.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/map/ForestLayout.h"
#include "content/map/ForestTerrain.h"
#include "content/map/ForestWorld.h"
#include "content/models/GatheringModels.h"
#include "content/models/NatureModels.h"
#include "content/surfaces/ShippedSurfaces.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/util/Noise.h"
#include "game/core/GameController.h"
#include "game/items/ItemDatabase.h"
#include "game/multiplayer/NetworkActions.h"
#include "game/multiplayer/NetworkService.h"
#include "game/player/SurfaceIdentity.h"
#include "game/world/ItemPickup.h"
#include "game/world/MineableStone.h"
#include "game/world/MineableTree.h"
#include "game/world/ObjectDestructor.h"
#include "game/world/ParticleDestroyer.h"
#include "game/world/RocksManager.h"
#include "game/world/TreeManager.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

using L = ForestLayout;

// One height class of tree; its index in kTreeKinds is also its near prototype index.
struct TreeKind {
    const char* path;
    float height; // metres
};
// By height; the far copies (prototype + 3) block but are not drawn.
constexpr std::array<TreeKind, 3> kTreeKinds{{{"Trees/Small", 6.5f}, {"Trees/Medium", 8.0f}, {"Trees/Tall", 9.5f}}};
// Offset from a near prototype to its far twin. It must equal the number of tree kinds, or the two
// index ranges would overlap or leave a gap.
constexpr int kFarPrototypes = 3;

// Measures on the ground plane only, ignoring height, so callers may pass y = 0.
float NearestSpawnDistance(Vector3 p) {
    float best = 1e9f;
    for (const Vector3& s : L::kSpawnPoints) best = std::min(best, std::hypot(p.x - s.x, p.z - s.z));
    return best;
}

LootItem Loot(const char* name, float chance, int min, int max) { return LootItem{name, chance, min, max}; }

void RegisterPickup(const ItemData& item) {
    const std::string name = item.WorldObject(), category = item.Category();
    // The builder runs after this function has returned, so it captures copies of the name and
    // category and not the item.
    Templates::Register("Pickups/" + name, [name, category] {
        GameObject* root = Models::GroundItem(name, category);
        BoxCollider* box = root->AddComponent<BoxCollider>();
        box->SetSize({0.4f, 0.3f, 0.4f});
        // Half the box height, which puts the bottom of the box at the object's origin.
        box->SetCenter({0, 0.15f, 0});
        root->AddComponent<Rigidbody>()->SetMass(1.0f);
        root->AddComponent<ItemPickup>();
        return root;
    });
}

GameObject* MakeTree(float height, bool drawn) {
    // Each drawn tree takes the next seed, so trees of equal height still differ. The shape
    // therefore depends on the order of building; undrawn trees use up no seed.
    static std::uint32_t seed = 1;
    GameObject* tree = drawn ? Models::Tree(Vector3::Zero(), height, seed++) : GameObject::Create("Tree");
    tree->SetTag("Tree");
    tree->AddComponent<SurfaceIdentity>(kWoodTexture);
    CapsuleCollider* collider = tree->AddComponent<CapsuleCollider>();
    // The trunk radius is 3.5% of the height but at least 0.25 m: a 6.5 m tree would get 0.2275
    // and is raised to 0.25, while an 8 m tree gets 0.28.
    collider->SetRadius(std::max(0.25f, height * 0.07f * 0.5f));
    collider->SetHeight(height * 0.6f);
    // The centre is half the collider's height, so it starts at the ground: for 8 m it is 4.8 m
    // high around 2.4 m, leaving the crown free.
    collider->SetCenter({0.0f, height * 0.3f, 0.0f});
    MineableTree* mineable = tree->AddComponent<MineableTree>();
    mineable->m_RequiredToolPurpose = ToolPurpose::CutWood;
    // RegisterRemains registers this name with "Objects/" in front; rename both together.
    mineable->m_DestroyedObject = "Felled Tree";
    mineable->m_DestroyedObjectOffset = {0.0f, 0.0f, height * 0.35f};
    mineable->m_Loot = {Loot("Wood", 80, 1, 4), Loot("Fibre", 20, 1, 3)};
    return tree;
}

void RegisterRemains() {
    Templates::Register("Objects/Felled Tree", [] {
        GameObject* log = Models::FelledLog(4.0f);
        log->AddComponent<ObjectDestructor>()->m_TimeOut = 10.0f;
        return log;
    });
    Templates::Register("Objects/Rock Rubble", [] {
        GameObject* rubble = Models::RockRubble();
        ParticleDestroyer* destroyer = rubble->AddComponent<ParticleDestroyer>();
        destroyer->m_MinDuration = 0.6f;
        destroyer->m_MaxDuration = 0.9f;
        return rubble;
    });
}

// Prototypes by height class, plus kFarPrototypes for the trees out of draw range.
void AssignTreePrototypes(Terrain& terrain) {
    // Works on a copy of the instances and writes the whole list back at the end; without that
    // last step the new indices would be lost.
    TerrainData& data = *terrain.terrainData();
    std::vector<TreeInstance> trees = data.treeInstances();
    for (TreeInstance& tree : trees) {
        // The limits belong to the upper class: exactly 0.97 is medium and 1.13 is tall. A tree of
        // scale 1.0 becomes prototype 1 near a spawn point and 4 beyond the draw radius.
        const int kind = tree.heightScale < 0.97f ? 0 : (tree.heightScale < 1.13f ? 1 : 2);
        tree.prototypeIndex =
            kind + (NearestSpawnDistance(terrain.TreeWorldPosition(tree)) < kTreeDrawRadius ? 0 : kFarPrototypes);
    }
    data.SetTreeInstances(std::move(trees));
}

// Keeps rocks out of the spawn clearings with 2 m to spare, out of the lake and a 10% rim around
// it, and within the inner 90% of the map in each direction.
bool RockAllowed(float x, float z) {
    if (NearestSpawnDistance({x, 0, z}) < L::kClearingRadius + 2.0f) return false;
    if (std::hypot(x - L::kLakeCentre.x, z - L::kLakeCentre.z) < L::kLakeRadius * 1.1f) return false;
    return std::max(std::fabs(x), std::fabs(z)) < L::kSize * 0.45f;
}

MineableStone* MakeRock(float x, float z, float size, std::uint32_t seed) {
    // Sunk by 0.1 m so that no gap shows under the rock on sloping ground.
    GameObject* rock = Models::Rock({x, ForestHeight(x, z) - 0.1f, z}, size, seed);
    rock->SetTag("Rock");
    rock->AddComponent<SurfaceIdentity>(kStoneTexture);
    SphereCollider* collider = rock->AddComponent<SphereCollider>();
    // The sphere reaches below the ground: size 2 gives radius 0.9 around a centre at 0.4, so it
    // spans -0.5 to 1.3 m from the rock's origin.
    collider->SetRadius(size * 0.45f);
    collider->SetCenter({0.0f, size * 0.2f, 0.0f});
    MineableStone* stone = rock->AddComponent<MineableStone>();
    stone->m_RequiredToolPurpose = ToolPurpose::BreakRocks;
    stone->m_DestroyedObject = "Rock Rubble";
    stone->m_Loot = {Loot("Stone", 70, 1, 4), Loot("Iron Ore", 20, 1, 3), Loot("Copper Ore", 10, 1, 3)};
    return stone;
}

// A routine of the scene: waits for the room, then the master alone puts the items down.
class ClearingPickups : public Component {
protected:
    void Start() override { StartRoutine(Place()); }

private:
    Routine Place() {
        while (!NetworkService::Client() || !NetworkService::Client()->InRoom()) co_await NextFrame{};
        // Items are instantiated over the network, so if every client did this the room would hold
        // one set per player.
        if (!NetworkService::Client()->IsMasterClient()) co_return;
        const std::array<const char*, 3> kinds{"Wood", "Stone", "Berries"};
        for (const Vector3& spawn : L::kSpawnPoints)
            for (int i = 0; i < 6; ++i) {
                // Six steps of 1.1 radians end at 5.5, short of a full turn, so no two items share
                // a direction. The spawn point's x turns the whole pattern a little.
                const float angle = 1.1f * static_cast<float>(i) + spawn.x * 0.01f;
                // Radius and kind both repeat every three items, so wood lies at 5 m, stone at 7.5
                // m and berries at 10 m, two of each per spawn point.
                const float radius = 5.0f + 2.5f * static_cast<float>(i % 3);
                const float x = spawn.x + std::cos(angle) * radius, z = spawn.z + std::sin(angle) * radius;
                SpawnLoose(kinds[static_cast<std::size_t>(i) % kinds.size()], {x, ForestHeight(x, z) + 0.3f, z});
            }
    }
    // Without a database, or with a name it does not hold, the item is silently left out. The path
    // must be one that RegisterPickup has registered.
    static void SpawnLoose(const std::string& name, Vector3 at) {
        ItemDataPtr item;
        const auto database = GameController::ItemDatabase;
        if (!database || !database->FindItemByName(name, item)) return;
        NetworkInstantiate("Pickups/" + item->WorldObject(), at, Quaternion::Identity(),
                           {Net::Value(item->Id()), Net::Value(std::int32_t{1}), Net::Value(-1.0f)});
    }
};

} // namespace

void RegisterGatheringTemplates(const ItemDatabase& database) {
    // This one template stands for the whole set: once it exists, further calls do nothing, even
    // with another database.
    if (Templates::Has("Objects/Felled Tree")) return;
    for (const ItemCategory& category : database.Categories())
        for (const auto& item : category.Items())
            if (item && !item->WorldObject().empty() && !item->IsBuildable()) RegisterPickup(*item);
    RegisterRemains();
    for (std::size_t i = 0; i < kTreeKinds.size(); ++i) {
        const float height = kTreeKinds[i].height;
        Templates::Register(kTreeKinds[i].path, [height] { return MakeTree(height, true); });
        Templates::Register(std::string(kTreeKinds[i].path) + " (far)", [height] { return MakeTree(height, false); });
    }
}

void BuildTreeManager(Terrain& terrain) {
    // Prototypes are assigned before the manager exists, so that it finds the final indices that
    // the creators below are keyed by.
    AssignTreePrototypes(terrain);
    TreeManager* manager = terrain.gameObject().AddComponent<TreeManager>();
    manager->m_Terrain = &terrain;
    for (std::size_t i = 0; i < kTreeKinds.size(); ++i) {
        const int prototype = static_cast<int>(i);
        // Each kind gets two creators: "Trees/Small" serves prototype 0 and "Trees/Small (far)"
        // prototype 3. The suffix must match the one used at registration.
        manager->m_TreeCreators.push_back({.m_PrototypeIndex = prototype, .m_Prefab = kTreeKinds[i].path});
        manager->m_TreeCreators.push_back(
            {.m_PrototypeIndex = prototype + kFarPrototypes, .m_Prefab = std::string(kTreeKinds[i].path) + " (far)"});
    }
}

void BuildRocksManager() {
    GameObject* object = GameObject::Create("RocksManager");
    RocksManager* manager = object->AddComponent<RocksManager>();
    std::uint32_t seed = 1000;
    for (int iz = 0; iz < 16; ++iz)
        for (int ix = 0; ix < 16; ++ix) {
            // Noise shifts each rock within its own grid cell, so the rows do not show. With ix =
            // 8 and noise 0.5, x is 8.5/16 of the way across, just past the centre.
            const float x =
                -L::kSize * 0.5f + (static_cast<float>(ix) + Noise::Perlin(ix * 0.7f, iz * 0.3f)) * (L::kSize / 16.0f);
            const float z =
                -L::kSize * 0.5f + (static_cast<float>(iz) + Noise::Perlin(iz * 0.5f, ix * 0.9f)) * (L::kSize / 16.0f);
            if (!RockAllowed(x, z)) continue;
            // The seed advances only for rocks that are placed; noise 0.5 gives a size of 1.6.
            MineableStone* stone = MakeRock(x, z, 0.8f + 1.6f * Noise::Perlin(x * 0.21f, z * 0.19f), seed++);
            // Taken before the stone is appended, so stones[index] is this stone. Changing the
            // grid order or RockAllowed renumbers the stones.
            stone->index = static_cast<int>(manager->stones.size());
            stone->manager = manager;
            manager->stones.emplace_back(&stone->gameObject());
        }
}

void BuildClearingPickups() { GameObject::Create("ClearingPickups")->AddComponent<ClearingPickups>(); }

} // namespace Emberwild::Content
