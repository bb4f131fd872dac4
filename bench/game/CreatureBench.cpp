// What the creatures cost the master, against the forest's walking frame
// with none, measured in the same process: 25, 50 and 100 cannibals, half
// of them after the player (who steps 10 m aside every 1.5 s, so they chase,
// hit and chase again), half patrolling out of sight.
// Counters per frame: sight searches, plans and path searches; and the
// physics world's bodies and colliders at the end. A last row
// runs the 100 with their hit boxes out of the physics world, so the share
// of the posed bones in the frame is read in the same process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/game/CreatureBenchSetup.h"
#include "bench/game/MapRoad.h"
#include "engine/physics/PhysicsSystem.h"

namespace {

// Range 1, when 1, parks the crowd's hit boxes after the spawn: the same
// frame without the bones in the physics world.
void BM_ForestFrame(benchmark::State& state) {
    Engine::HeadlessLoop loop;
    if (!Emberwild::Bench::EnterMapAlone(loop)) return state.SkipWithError("no player spawned");
    Emberwild::Bench::StandAtSpawn();
    loop.Step(1);
    const auto brains = Emberwild::Bench::SpawnCreatureCrowd(static_cast<int>(state.range(0)));
    if (state.range(1) != 0) state.counters["parked hit boxes"] = Emberwild::Bench::ParkHitBoxes(brains);
    loop.StepSeconds(2.0); // the bake, the first plans, the chasers under way
    const Emberwild::Bench::CreatureWork before = Emberwild::Bench::CountCreatureWork(brains);
    Emberwild::Bench::PlayerHops hops;
    for (auto _ : state) {
        hops.Frame();
        loop.Step(1);
    }
    Emberwild::Bench::ReportCreatureWork(state, before, Emberwild::Bench::CountCreatureWork(brains));
    // What Bullet's broadphase holds: a living creature is one body, whatever its bones.
    if (const auto* physics = loop.world().GetSystem<Engine::PhysicsSystem>()) {
        state.counters["bodies"] = static_cast<double>(physics->world().bodyCount());
        state.counters["colliders"] = static_cast<double>(physics->world().colliderCount());
    }
}
// Range 0 is the baseline: the same play with no creature. On a shared
// machine the least disturbed of several repetitions is the one to compare:
// --benchmark_repetitions=5 reports it as "_min".
BENCHMARK(BM_ForestFrame)
    ->Args({0, 0})
    ->Args({25, 0})
    ->Args({50, 0})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300) // the same 5 s of play for every size and every build compared

    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

} // namespace
