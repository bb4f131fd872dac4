// The forest map's cost: building the scene (terrain, trees, colliders) and
// one frame of the spawned player walking in it, against a frame of an empty
// world as the baseline measured in the same process.
#include <benchmark/benchmark.h>

#include "apps/emberwild/GameSetup.h"
#include "bench/game/MapRoad.h"
#include "content/map/ForestTerrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/util/Random.h"
#include "game/core/GameController.h"
#include "game/frontend/MenuManager.h"

namespace {

using namespace Engine;

void BM_ForestTerrainData(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Emberwild::Content::BuildForestTerrain());
}
BENCHMARK(BM_ForestTerrainData)->Unit(benchmark::kMillisecond);

void BM_ForestSceneLoad(benchmark::State& state) {
    Log::SetEcho(false);
    for (auto _ : state) {
        HeadlessLoop loop;
        Emberwild::Driver::SetUpGame(loop.world(), true);
        loop.world().LoadSceneNow(1);
        benchmark::DoNotOptimize(loop.world().objectCount());
    }
}
BENCHMARK(BM_ForestSceneLoad)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
    HeadlessLoop loop;
    for (auto _ : state) loop.Step(1);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// The menu's play-alone road, then frames of walking forward.
void BM_ForestWalkingFrame(benchmark::State& state) {
    HeadlessLoop loop;
    if (!Emberwild::Bench::EnterMapAlone(loop)) {
        state.SkipWithError("no player spawned");
        return;
    }
    loop.world().GetSystem<InputSystem>()->input().SetAxisInput("Vertical", 1.0f);
    for (auto _ : state) loop.Step(1);
}
BENCHMARK(BM_ForestWalkingFrame)->Unit(benchmark::kMicrosecond);

} // namespace
