// What placed pieces cost a map frame: the forest with 5,000 walls placed
// across it, and a held preview searching for sockets among 200 foundations
// around the player, each against a frame of the bare map measured in the
// same process (compare the ratios, not the times).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/game/MapRoad.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Templates.h"
#include "game/building/BuildingHelpers.h"
#include "game/building/PlacementRequests.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/SavableItem.h"

namespace {

using namespace Engine;
using Emberwild::GameController;

// `count` pieces on a square grid of `spacing` around `centre`. The pieces are
// copies of their templates made here, not network instantiations: one client
// owns at most 999 instantiated objects in a room, and the frame cost is the
// pieces', not the network's.
void PlaceGrid(const char* name, int count, float spacing, Vector3 centre) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        const Vector3 at = centre + Vector3{(static_cast<float>(i % side) - side / 2.0f) * spacing, 0,
                                            (static_cast<float>(i / side) - side / 2.0f) * spacing};
        Templates::Instantiate(name, at, Quaternion::Identity());
    }
}

void BM_BareMapFrame(benchmark::State& state) {
    HeadlessLoop loop;
    if (!Emberwild::Bench::EnterMapAlone(loop)) return state.SkipWithError("no player spawned");
    for (auto _ : state) loop.Step(1);
}
BENCHMARK(BM_BareMapFrame)->Unit(benchmark::kMicrosecond);

void BM_MapFrameWith5000Walls(benchmark::State& state) {
    HeadlessLoop loop;
    if (!Emberwild::Bench::EnterMapAlone(loop)) return state.SkipWithError("no player spawned");
    PlaceGrid("Placement/Wooden Wall", 5000, 5.0f, GameController::LocalPlayer->transform().position());
    loop.Step(2);
    for (auto _ : state) loop.Step(1);
    state.counters["objects"] = static_cast<double>(loop.world().objectCount());
}
BENCHMARK(BM_MapFrameWith5000Walls)->Unit(benchmark::kMicrosecond);

// The same foundations with nothing held: what the search itself adds.
void BM_MapFrameWith200Foundations(benchmark::State& state) {
    HeadlessLoop loop;
    if (!Emberwild::Bench::EnterMapAlone(loop)) return state.SkipWithError("no player spawned");
    PlaceGrid("Placement/Wooden Foundation", 200, 4.0f,
              GameController::LocalPlayer->transform().position() + Vector3{0, 0, 8});
    loop.Step(2);
    for (auto _ : state) loop.Step(1);
}
BENCHMARK(BM_MapFrameWith200Foundations)->Unit(benchmark::kMicrosecond);

void BM_MapFrameWithAPreviewAmong200Foundations(benchmark::State& state) {
    HeadlessLoop loop;
    if (!Emberwild::Bench::EnterMapAlone(loop)) return state.SkipWithError("no player spawned");
    Emberwild::PlayerEventHandler& hub = *GameController::LocalPlayer;
    PlaceGrid("Placement/Wooden Foundation", 200, 4.0f, hub.transform().position() + Vector3{0, 0, 8});
    Emberwild::ItemDataPtr hammer;
    GameController::ItemDatabase->FindItemByName("Building Hammer", hammer);
    hub.EquippedItem.Set(std::make_shared<Emberwild::SavableItem>(hammer, 1));
    hub.SelectedBuildable.Set(Emberwild::Building::PlacementRequests::PieceAt("Placement/Wooden Wall"));
    hub.CanShowObjectPreview.Set(true);
    loop.Step(2);
    auto* helpers = GameObject::FindObjectOfType<Emberwild::Building::BuildingHelpers>();
    if (!helpers->PreviewExists()) return state.SkipWithError("no preview");
    for (auto _ : state) loop.Step(1);
    state.counters["snapped"] = helpers->HasSocket() ? 1 : 0;
}
BENCHMARK(BM_MapFrameWithAPreviewAmong200Foundations)->Unit(benchmark::kMicrosecond);

} // namespace
