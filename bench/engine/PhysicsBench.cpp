// Ray throughput against a large static scene, and the navigation bake of a
// large terrain, each beside a smaller baseline run in the same process.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "engine/navigation/NavMeshBuilder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/terrain/TerrainData.h"

using namespace Engine;

namespace {

// Fills a square height grid row by row along z from sine waves, without random input, so the same
// resolution gives the same hills each time. The values stay between 0.18 and 0.42: 0.3 plus or
// minus 0.1 and 0.02.
std::unique_ptr<TerrainData> RollingTerrain(int resolution, float size) {
    auto t = std::make_unique<TerrainData>(resolution, Vector3{size, 40.0f, size});
    std::vector<float> h(static_cast<std::size_t>(resolution) * resolution);
    for (int z = 0; z < resolution; ++z)
        for (int x = 0; x < resolution; ++x)
            h[static_cast<std::size_t>(z) * resolution + x] =
                0.3f + 0.1f * std::sin(x * 0.05f) * std::cos(z * 0.04f) + 0.02f * std::sin(x * 0.3f + z * 0.2f);
    t->SetHeights(h);
    return t;
}

// A heightfield with randomly placed boxes on it, built once and then only queried by the ray
// benchmarks.
struct RayScene {
    PhysicsWorld world;
    std::unique_ptr<TerrainData> terrain = RollingTerrain(513, 1000.0f);

    explicit RayScene(int obstacles) {
        ColliderDef ground;
        ground.shape.type = ShapeType::Heightfield;
        // The shape takes a plain pointer; the terrain remains owned by this scene.
        ground.shape.terrain = terrain.get();
        world.CreateCollider(ground);
        // A fixed seed repeats the same layout on every run, so timings from different runs
        // compare like with like.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> pos(5.0f, 995.0f), size(0.3f, 2.0f);
        for (int i = 0; i < obstacles; ++i) {
            ColliderDef box;
            box.shape.halfExtents = {size(rng), size(rng), size(rng)};
            const float x = pos(rng), z = pos(rng);
            box.pose.position = {x, terrain->GetInterpolatedHeight(x, z) + 1.0f, z};
            // The position range doubles as a yaw here; 5 to 995 degrees covers more than two full
            // turns, so boxes face every way.
            box.pose.rotation = Quaternion::Euler(0, pos(rng), 0);
            box.layer = i % 4;
            world.CreateCollider(box);
        }
        world.Step(1.0f / 50.0f); // settles the broadphase
    }
};

// Casts one ray per iteration from a random point at height 30, sloping downwards. Drawing the
// random numbers is part of the timed loop for both scenes, so it adds a similar cost to each.
void RunRays(benchmark::State& state, RayScene& scene) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(0.0f, 1000.0f), dir(-1.0f, 1.0f);
    long long hits = 0;
    for (auto _ : state) {
        const Vector3 origin{pos(rng), 30.0f, pos(rng)};
        // The direction is not unit length: it ranges from 0.5 to 1.5. Braces evaluate left to
        // right, which keeps the sequence of draws fixed.
        const Vector3 d{dir(rng), -0.5f, dir(rng)};
        hits += scene.world.Raycast(origin, d, 200.0f).has_value();
    }
    state.SetItemsProcessed(state.iterations());
    // Shows how many rays struck something, since a change in hit rate alters the work per ray and
    // can explain a change in speed.
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_RaysTerrainOnly(benchmark::State& state) {
    // Static, because the benchmark library may call this function several times while it settles
    // on an iteration count; the scene is built once, outside the timed loop.
    static RayScene scene(0);
    RunRays(state, scene);
}

void BM_RaysTerrainAnd10000Colliders(benchmark::State& state) {
    static RayScene scene(10000);
    RunRays(state, scene);
}

// Collects the terrain and the rotated boxes as bake input. Building it here keeps scene
// generation out of the bake timing.
NavMeshBuildInput BakeInput(int obstacles) {
    auto terrain = RollingTerrain(513, 500.0f);
    NavMeshBuildInput in;
    in.AddHeightfield(*terrain, {0, 0, 0});
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(5.0f, 495.0f), size(0.5f, 3.0f);
    for (int i = 0; i < obstacles; ++i) {
        const float x = pos(rng), z = pos(rng);
        in.AddBox({x, terrain->GetInterpolatedHeight(x, z), z}, {size(rng), 2.0f, size(rng)},
                  Quaternion::Euler(0, pos(rng), 0));
    }
    return in;
}

void RunBake(benchmark::State& state, const NavMeshBuildInput& in) {
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = NavMeshBuilder::Build(in);
        // A null mesh counts as 0 polygons, so a failed bake shows up in the counters instead of
        // crashing the run.
        polygons = mesh ? mesh->polygonCount() : 0;
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polygons;
    state.counters["triangles in"] = in.triangleCount();
}

void BM_BakeTerrain500(benchmark::State& state) {
    // An empty obstacle list makes this the baseline for the 2000-box bake on the same terrain.
    static const NavMeshBuildInput in = BakeInput(0);
    RunBake(state, in);
}

void BM_BakeTerrain500With2000Obstacles(benchmark::State& state) {
    static const NavMeshBuildInput in = BakeInput(2000);
    RunBake(state, in);
}

} // namespace

BENCHMARK(BM_RaysTerrainOnly);
BENCHMARK(BM_RaysTerrainAnd10000Colliders);
// One iteration per bake keeps the total time short, so each figure is a single sample rather than
// an average.
BENCHMARK(BM_BakeTerrain500)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BakeTerrain500With2000Obstacles)->Unit(benchmark::kMillisecond)->Iterations(1);
