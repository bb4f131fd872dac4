// What a step or a hit costs to look up its surface, read against a bare ray
// on a box (BM_Baseline_RaycastBox) in the same process: a ray on the forest-
// sized painted terrain, a ray on a 10,000-triangle mesh, and turning the
// 11-bone humanoid body into a ragdoll.
#include <benchmark/benchmark.h>

#include <cmath>

#include "content/player/HumanoidBody.h"
#include "content/surfaces/ShippedSurfaces.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/TerrainLayers.h"
#include "game/core/AIEventHandler.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/vitals/Ragdoll.h"

namespace {

using namespace Emberwild;
using Engine::GameObject;
using Engine::Vector3;

// The loop comes first because the physics reference is initialised from its world. Each case
// makes its own Scene, so colliders from one case are not in the way of another's rays.
struct Scene {
    Engine::HeadlessLoop loop;
    Engine::PhysicsSystem& physics = loop.world().AddSystem<Engine::PhysicsSystem>();
    std::shared_ptr<const SurfaceDatabase> db = Content::ShippedSurfaceDatabase();

    // Runs one frame, so objects that were just added or destroyed get an update before the next
    // measurement.
    void Settle() { loop.Step(1, 1.0 / 60.0); }
};

void BM_Baseline_RaycastBox(benchmark::State& state) {
    Scene scene;
    // The ray below starts at y 2 and ends at y -1, passing right through this 1-unit-thick box.
    GameObject::Create("Box")->AddComponent<Engine::BoxCollider>()->SetSize({10, 1, 10});
    scene.Settle();
    Engine::RaycastHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Physics::Raycast({1, 2, 1}, Vector3::Down(), hit, 3.0f));
}
BENCHMARK(BM_Baseline_RaycastBox);

void BM_GetSurfaceData_Terrain(benchmark::State& state) {
    Scene scene;
    auto data = std::make_shared<Engine::TerrainData>(257, Vector3{500, 60, 500});
    data->SetAlphamapLayout(128, 4);
    // Each cell gives full weight to one layer and neighbours differ, so the answer keeps changing
    // along the ray's path. Cell (5, 2) has 7 % 4 = 3, the sand layer.
    for (int z = 0; z < 128; ++z)
        for (int x = 0; x < 128; ++x) data->SetAlphamap(x, z, (x + z) % 4, 1.0f);
    GameObject* terrain = GameObject::Create("Terrain");
    terrain->AddComponent<Engine::Terrain>(data);
    // The order matters: a layer's position in this list is the index the alphamap was painted
    // with.
    terrain->AddComponent<Engine::TerrainLayers>()->layers = {{.texture = Content::kGrassTexture},
                                                              {.texture = Content::kDirtTexture},
                                                              {.texture = Content::kRockTexture},
                                                              {.texture = Content::kSandTexture}};
    terrain->AddComponent<Engine::TerrainCollider>();
    scene.Settle();
    float x = 0.0f;
    for (auto _ : state) {
        // Steps of 3.7 are just under the width of a painted cell (500 / 128, about 3.9), so
        // successive rays mostly land in a new one. The wrap at 490 plus the offset of 5 keeps x
        // between 5 and 495, inside the terrain.
        x = std::fmod(x + 3.7f, 490.0f);
        benchmark::DoNotOptimize(scene.db->GetSurfaceData({x + 5, 10, 250}, Vector3::Down(), 20.0f));
    }
}
BENCHMARK(BM_GetSurfaceData_Terrain);

void BM_GetSurfaceData_Mesh10k(benchmark::State& state) {
    Scene scene;
    constexpr int kCells = 71; // 71 x 71 quads: 10,082 triangles
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    // Vertices go in row by row, 72 to a row, which the index arithmetic below relies on. The
    // waves keep heights within 0.3 of zero.
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
            vertices.push_back(
                {static_cast<float>(x), 0.3f * std::sin(x * 0.5f) * std::cos(z * 0.4f), static_cast<float>(z)});
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            // The corners of one quad: for x = 1, z = 0 they are 1, 2, 73 and 74. Both triangles
            // are wound so that their normals point up, towards the falling rays; reversing the
            // order would turn them away.
            const int a = z * (kCells + 1) + x, b = a + 1, c = a + kCells + 1, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    GameObject* mesh = GameObject::Create("Ground Mesh");
    mesh->AddComponent<Engine::MeshCollider>(vertices, indices);
    auto material = std::make_shared<Engine::Material>();
    material->texture = Content::kStoneTexture;
    mesh->AddComponent<Engine::MeshRenderer>(material);
    scene.Settle();
    state.counters["triangles"] = static_cast<double>(indices.size() / 3);
    float x = 0.0f;
    for (auto _ : state) {
        // Keeps x between 1 and 70 on a mesh 71 units wide, and the ray from y 5 to y -5 spans all
        // its heights, so it cannot pass beside or stop short of the surface.
        x = std::fmod(x + 1.3f, 69.0f);
        benchmark::DoNotOptimize(scene.db->GetSurfaceData({x + 1, 5, 35}, Vector3::Down(), 10.0f));
    }
}
BENCHMARK(BM_GetSurfaceData_Mesh10k);

// Only Enable is timed. Every iteration needs a new body, because enabling changes the one it is
// called on.
void BM_RagdollEnable(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* root = GameObject::Create("Character");
        // The root stays inactive while its components and bones are added and is switched on only
        // when the body is complete.
        root->SetActive(false);
        auto* hub = root->AddComponent<AIEventHandler>();
        auto* identity = root->AddComponent<NetworkObject>();
        const Content::HumanoidBody body = Content::BuildHumanoidBody(*root, *hub, *identity);
        root->SetActive(true);
        state.ResumeTiming();
        body.ragdoll->Enable();
        state.PauseTiming();
        Engine::Object::Destroy(root);
        // Runs a frame outside the timing after the Destroy, so old characters do not pile up in
        // the physics world and slow later iterations.
        scene.Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RagdollEnable);

} // namespace
