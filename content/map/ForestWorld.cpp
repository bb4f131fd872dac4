/*
 * Builds the physical world of the map: terrain, lake, trees, rocks, loose items, the climbing
 * tower and the groups that spawn creatures, and then requests the navigation mesh.
 * BuildForestWorld generates the terrain data once and gives it to the Terrain component, which it
 * passes by reference to the steps that need it. Landmark positions come from ForestLayout; the
 * tower takes its ground height from ForestHeight, while the spawn groups sample the terrain.
 * ForestNavigation describes separately how the mesh is to be built, with the lake bed cut out.
 */
#include "content/map/ForestWorld.h"

#include <algorithm>
#include <cmath>

#include "content/map/ForestGathering.h"
#include "content/map/ForestLayout.h"
#include "content/map/ForestTerrain.h"
#include "content/models/NatureModels.h"
#include "content/surfaces/ShippedSurfaces.h"
#include "game/player/SurfaceIdentity.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/ai/spawning/AIGroup.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "engine/util/Noise.h"
#include "engine/view/Material.h"
#include "engine/view/MeshFactory.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/TerrainLayers.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

using L = ForestLayout;

// Each call makes a new material, so parts that should share one have to be handed the same
// pointer, as the tower's rails and rungs are.
MaterialPtr MakeMaterial(const char* name, Color color, bool transparent = false) {
    auto material = std::make_shared<Material>();
    material->name = name;
    material->color = color;
    if (transparent) material->mode = Material::Mode::Transparent;
    return material;
}

// The renderer draws the terrain itself, blending these by the painted weights.
void AddTerrainLook(GameObject& terrainObject) {
    TerrainLayers* look = terrainObject.AddComponent<TerrainLayers>();
    // The order has to match the ForestLayer enum (grass, dirt, rock, sand), because the painted
    // weights are stored by that index.
    look->layers = {{{0.30f, 0.46f, 0.20f, 1}, kGrassTexture},
                    {{0.42f, 0.33f, 0.22f, 1}, kDirtTexture},
                    {{0.50f, 0.50f, 0.48f, 1}, kRockTexture},
                    {{0.78f, 0.72f, 0.52f, 1}, kSandTexture}};
}

Terrain& BuildTerrain(const std::shared_ptr<TerrainData>& data) {
    GameObject* terrain = GameObject::Create("Terrain");
    // Puts the terrain's corner at (-256, 0, -256), so that its middle lies on the world origin
    // and its heights agree with ForestHeight.
    terrain->transform().SetPosition(ForestTerrainOrigin());
    Terrain* component = terrain->AddComponent<Terrain>(data);
    component->treeDistance = 300.0f;
    component->basemapDistance = 300.0f;
    terrain->AddComponent<TerrainCollider>();
    AddTerrainLook(*terrain);
    return *component;
}

void BuildWater() {
    GameObject* water = GameObject::Create("Lake");
    water->transform().SetPosition({L::kLakeCentre.x, L::kWaterLevel, L::kLakeCentre.z});
    // The sides are 55 * 2.8 = 154 m long, so the plane reaches 77 m from the centre, exactly as
    // far as the lake basin does.
    water->AddComponent<MeshFilter>(MeshFactory::Plane(L::kLakeRadius * 2.8f, L::kLakeRadius * 2.8f, 4));
    water->AddComponent<MeshRenderer>(MakeMaterial("Water", {0.18f, 0.36f, 0.52f, 0.8f}, true));
}

// The position is the middle of the block and the size is applied as its scale. No collider is
// added; the block is returned so that the caller can add one, as the tower walls do.
GameObject* Block(const char* name, Transform* parent, Vector3 localPosition, Vector3 size,
                  const MaterialPtr& material) {
    GameObject* block = GameObject::Create(name, parent);
    block->transform().SetLocalPosition(localPosition);
    block->transform().SetLocalScale(size);
    block->AddComponent<MeshFilter>(MeshFactory::Box());
    block->AddComponent<MeshRenderer>(material);
    return block;
}

// A stone tower with a wooden ladder on the face that looks at the first
// spawn point. The ladder's forward axis points into the wall, as climbing expects.
void BuildTower() {
    const MaterialPtr stone = MakeMaterial("TowerStone", {0.55f, 0.53f, 0.50f, 1});
    const MaterialPtr wood = MakeMaterial("LadderWood", {0.45f, 0.30f, 0.16f, 1});
    const Vector3 size = L::kTowerSize;
    const float ground = ForestHeight(L::kTowerCentre.x, L::kTowerCentre.z);
    GameObject* tower = GameObject::Create("Tower");
    tower->transform().SetPosition({L::kTowerCentre.x, ground, L::kTowerCentre.z});
    GameObject* walls = Block("TowerWalls", &tower->transform(), {0, size.y * 0.5f, 0}, size, stone);
    // Raised by half its height, so the walls start at the tower's origin on the ground.
    walls->AddComponent<BoxCollider>();
    walls->AddComponent<SurfaceIdentity>(kStoneTexture);

    GameObject* ladder = GameObject::Create("Ladder", &tower->transform());
    ladder->SetTag("Ladder");
    ladder->AddComponent<SurfaceIdentity>(kWoodTexture);
    // On the +X face, 2 m from the tower's axis plus a gap of 5 cm; the second spawn point lies on
    // this side.
    ladder->transform().SetLocalPosition({size.x * 0.5f + 0.05f, 0.0f, 0.0f});
    ladder->transform().SetLocalEulerAngles({0.0f, -90.0f, 0.0f}); // forward = -X, into the wall
    BoxCollider* trigger = ladder->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    // The trigger is 8.2 m high and starts at the foot, so it reaches 1.2 m above the 7 m tower
    // and still holds a climber at the top edge. Local -Z points away from the wall: the depth
    // runs from z = 0.05, the wall's face, to -0.95, one metre out from it.
    trigger->SetSize({1.2f, size.y + 1.2f, 1.0f});
    trigger->SetCenter({0.0f, (size.y + 1.2f) * 0.5f, -0.45f});
    Transform& t = ladder->transform();
    Block("RailLeft", &t, {-0.4f, size.y * 0.5f, -0.1f}, {0.08f, size.y, 0.08f}, wood);
    Block("RailRight", &t, {0.4f, size.y * 0.5f, -0.1f}, {0.08f, size.y, 0.08f}, wood);
    // Rungs stand at 0.3 m, 0.65 m and so on up to about 6.95 m, 20 in all. They have no
    // colliders, so only the trigger marks the ladder for physics.
    for (float y = 0.3f; y < size.y; y += 0.35f) Block("Rung", &t, {0.0f, y, -0.1f}, {0.8f, 0.05f, 0.05f}, wood);
}

void BuildSpawnGroups(const Terrain& terrain) {
    const auto group = [&](const char* name, Vector3 at, const char* creature, AI::SpawnMode mode) {
        GameObject* place = GameObject::Create(name);
        // SampleHeight counts from the terrain's own base, so the terrain's position is added to
        // get a world height. The y given in the layout is ignored.
        place->transform().SetPosition({at.x, terrain.SampleHeight(at) + terrain.GetPosition().y, at.z});
        auto* spawner = place->AddComponent<AI::AIGroup>();
        spawner->m_Templates = {creature};
        spawner->m_SpawnMode = mode;
    };
    // Camps and meadows are both numbered from 1, hence the reset between the loops.
    int n = 0;
    for (Vector3 camp : L::kCamps)
        group(("Camp " + std::to_string(++n)).c_str(), camp, "Cannibal", AI::SpawnMode::AtNight);
    n = 0;
    for (Vector3 meadow : L::kMeadows)
        group(("Meadow " + std::to_string(++n)).c_str(), meadow, "Deer", AI::SpawnMode::AtDaytime);
}

} // namespace

void BuildForestWorld() {
    const std::shared_ptr<TerrainData> data = BuildForestTerrain();
    // Creation hooks wait for the end of the scene's batch, so the terrain is handed on, not looked up.
    Terrain& terrain = BuildTerrain(data);
    // From here on the order matters where the terrain is concerned: the tree manager and the
    // spawn groups work on the component built above.
    BuildWater();
    BuildTreeManager(terrain);
    BuildRocksManager();
    BuildClearingPickups();
    BuildTower();
    BuildSpawnGroups(terrain);
    // Creatures walk on it; only the device that runs them bakes it.
    if (Engine::NavigationSystem* navigation = Engine::NavigationSystem::Current())
        navigation->BakeWhenNeeded(ForestNavigation());
}

// The outline is a 16-sided polygon with its corners at 1.45 * 55 = 79.75 m. The middle of each
// side lies nearer, at 79.75 * cos(11.25 degrees) = 78.2 m, which is still outside the basin's 77
// m. With corners at 1.4 radii the sides would cut in to about 75.5 m.
Engine::NavMeshBuildSettings ForestNavigation() {
    // The basin reaches 1.4 lake radii out; the outline's sides stay beyond it.
    Engine::NavMeshVolume lakeBed{.maxHeight = L::kWaterLevel};
    const float radius = L::kLakeRadius * 1.45f;
    for (int i = 0; i < 16; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / 16.0f;
        lakeBed.outline.push_back(
            {L::kLakeCentre.x + std::cos(angle) * radius, 0.0f, L::kLakeCentre.z + std::sin(angle) * radius});
    }
    Engine::NavMeshBuildSettings settings{.cellSize = 0.5f};
    settings.excluded.push_back(std::move(lakeBed));
    return settings;
}

} // namespace Emberwild::Content
