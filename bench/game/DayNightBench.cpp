// The cost of the forest's gathering and day-night play, each against a
// baseline measured in the same process: a frame at night with 50 lit lamps
// against the same frame with none, and (with a display) a drawn frame of
// the forest as shipped and with every tree drawn, against one with no trees.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/game/MapRoad.h"
#include "content/models/NatureModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Templates.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/world/MineableTree.h"
#include "game/world/TimeOfDay.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace {

using namespace Engine;

// The menu's play-alone road into the forest, at midnight.
struct Forest {
    HeadlessLoop loop;
    Forest() {
        Emberwild::Bench::EnterMapAlone(loop);
        if (Emberwild::TimeOfDay* clock = Emberwild::TimeOfDay::Instance()) clock->SetNormalizedTime(0.0f);
        loop.Step(2);
    }
    bool ready() const { return static_cast<bool>(Emberwild::GameController::LocalPlayer); }
    void PlaceLamps(int count) {
        const Vector3 at = Emberwild::GameController::LocalPlayer->transform().position();
        for (int i = 0; i < count; ++i)
            Templates::Instantiate("Placement/Lamp", at + Vector3{-20.0f + 4.0f * (i % 10), 0, 5.0f + 4.0f * (i / 10)},
                                   Quaternion::Identity());
        loop.Step(2);
    }
};

void LampFrame(benchmark::State& state, int lamps) {
    Forest forest;
    if (!forest.ready()) return state.SkipWithError("no player spawned");
    forest.PlaceLamps(lamps);
    for (auto _ : state) forest.loop.Step(1);
}
void BM_NightFrame(benchmark::State& state) { LampFrame(state, 0); }
void BM_NightFrameWith50Lamps(benchmark::State& state) { LampFrame(state, 50); }
BENCHMARK(BM_NightFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NightFrameWith50Lamps)->Unit(benchmark::kMicrosecond);

enum class Trees { None, AsShipped, All };

void DrawnFrame(benchmark::State& state, Trees trees, int lamps) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        return state.SkipWithError("needs a display (xvfb-run)");
    Render::Window window;
    std::string error;
    if (!window.Open({.width = 1280, .height = 720, .vsync = false, .hidden = true}, error))
        return state.SkipWithError(error.c_str());
    Render::Renderer renderer;
    if (!renderer.Init()) return state.SkipWithError("shaders failed");
    Forest forest;
    if (!forest.ready()) return state.SkipWithError("no player spawned");
    forest.PlaceLamps(lamps);
    std::uint32_t seed = 1;
    for (Emberwild::MineableTree* tree : GameObject::FindObjectsOfType<Emberwild::MineableTree>()) {
        if (trees == Trees::None) tree->gameObject().SetActive(false);
        // The far trees are colliders only; give each the near trees' model.
        if (trees == Trees::All && tree->transform().childCount() == 0)
            Emberwild::Models::Tree(Vector3::Zero(), 8.0f, seed++)->transform().SetParent(&tree->transform(), false);
    }
    forest.loop.Step(1);
    for (auto _ : state) {
        forest.loop.Step(1);
        renderer.Render(1280, 720);
        window.SwapBuffers();
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
}
void BM_DrawnFrameNoTrees(benchmark::State& state) { DrawnFrame(state, Trees::None, 0); }
void BM_DrawnFrameShippedTrees(benchmark::State& state) { DrawnFrame(state, Trees::AsShipped, 0); }
void BM_DrawnFrameAllTrees(benchmark::State& state) { DrawnFrame(state, Trees::All, 0); }
void BM_DrawnFrameShippedTrees50Lamps(benchmark::State& state) { DrawnFrame(state, Trees::AsShipped, 50); }
BENCHMARK(BM_DrawnFrameNoTrees)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnFrameShippedTrees)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnFrameAllTrees)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnFrameShippedTrees50Lamps)->Unit(benchmark::kMillisecond);

} // namespace
