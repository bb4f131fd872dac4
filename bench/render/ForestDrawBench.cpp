// What drawing the forest costs the window at 1280x720, from the spawn and
// in the crowded forest: the instanced, culled drawing with the trees' far
// forms against the plain way (one call per renderer and material, nothing
// culled, no far forms, each terrain one full-detail mesh), both in this
// process on the same frame; the `WholeTerrain` runs draw instanced with the
// terrain whole, to show what its chunks and levels buy. Counters: draw
// calls, triangles and instances of a frame, the CPU's submission time
// (`submit_ms`) and its parts: inside draw calls (`draw_ms`, where a
// software renderer shades vertices on this thread), inside uploads
// (`upload_ms`) and our own work (`own_ms`); for the other runs their ratios
// to the plain run of the same view (`frame_x`, `submit_x`, `calls_x`). The
// frame time waits for the GPU (glFinish), so under a software renderer it
// includes the drawing.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "apps/emberwild/GameSetup.h"
#include "content/scenarios/CrowdedForest.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/util/Random.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/frontend/MenuManager.h"
#include "render/Renderer.h"
#include "render/SceneIndex.h"
#include "render/Window.h"
#include "tests/render/VirtualDisplay.h"

namespace {

using namespace Engine;

// One window and one forest for every run: entering the map takes seconds.
struct Stage {
    Render::Window window;
    Render::Renderer renderer;
    std::unique_ptr<HeadlessLoop> loop;
    std::string error;
    bool crowded = false;

    Stage() {
        if (std::string why = Emberwild::Testing::VirtualDisplay::Ensure(); !why.empty()) {
            error = why;
            return;
        }
        if (!window.Open({.width = 1280, .height = 720, .vsync = false, .hidden = true}, error)) return;
        if (!renderer.Init()) {
            error = "the renderer's shaders do not build";
            return;
        }
        Log::SetEcho(false);
        Random::InitState(1);
        loop = std::make_unique<HeadlessLoop>();
        Emberwild::Driver::SetUpGame(loop->world(), true);
        loop->world().LoadSceneNow(0);
        loop->Step(1);
        GameObject::FindObjectOfType<Emberwild::MenuManager>()->Play();
        loop->StepSeconds(3.0);
        if (!Emberwild::GameController::LocalPlayer) error = "no player spawned";
        loop->world().AddSystem<Render::SceneIndex>(); // as the game's window has it
    }
    void Crowd() {
        if (crowded) return;
        crowded = true;
        Emberwild::Scenarios::BuildCrowdedForest(Emberwild::GameController::LocalPlayer->transform().position());
        loop->StepSeconds(1.0); // creatures settle, fires light
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

struct Result {
    double frame = 0, submit = 0;
    int calls = 0;
};
std::map<std::string, Result> plainResults;

enum class Way { Plain, WholeTerrain, Instanced };

void Draw(benchmark::State& state, const char* view, bool crowded, Way way) {
    Stage& stage = TheStage();
    if (!stage.error.empty()) return state.SkipWithError(stage.error.c_str());
    if (crowded) stage.Crowd();
    const bool instanced = way != Way::Plain;
    stage.renderer.options() = {
        .instancing = instanced, .drawRanges = instanced, .terrainDetail = way == Way::Instanced};
    stage.renderer.Render(1280, 720); // uploads meshes outside the timing
    glFinish();
    double frame = 0, submit = 0, draw = 0, upload = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stage.renderer.Render(1280, 720);
        glFinish();
        frame += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        submit += stage.renderer.stats().submitSeconds;
        draw += stage.renderer.stats().drawSeconds;
        upload += stage.renderer.stats().uploadSeconds;
        stage.window.SwapBuffers();
    }
    const auto n = static_cast<double>(state.iterations());
    const Render::RenderStats& s = stage.renderer.stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["instances"] = s.instances;
    state.counters["submit_ms"] = submit / n * 1000.0;
    state.counters["draw_ms"] = draw / n * 1000.0;
    state.counters["upload_ms"] = upload / n * 1000.0;
    state.counters["own_ms"] = (submit - draw - upload) / n * 1000.0;
    const Result result{frame / n, submit / n, s.drawCalls};
    if (!instanced) {
        plainResults[view] = result;
        return;
    }
    if (const auto plain = plainResults.find(view); plain != plainResults.end()) {
        state.counters["frame_x"] = result.frame / plain->second.frame;
        state.counters["submit_x"] = result.submit / plain->second.submit;
        state.counters["calls_x"] = static_cast<double>(result.calls) / plain->second.calls;
    }
}

// The plain run of a view goes first, so the others can divide by it.
void BM_SpawnPlain(benchmark::State& state) { Draw(state, "spawn", false, Way::Plain); }
void BM_SpawnWholeTerrain(benchmark::State& state) { Draw(state, "spawn", false, Way::WholeTerrain); }
void BM_SpawnInstanced(benchmark::State& state) { Draw(state, "spawn", false, Way::Instanced); }
void BM_CrowdedPlain(benchmark::State& state) { Draw(state, "crowded", true, Way::Plain); }
void BM_CrowdedWholeTerrain(benchmark::State& state) { Draw(state, "crowded", true, Way::WholeTerrain); }
void BM_CrowdedInstanced(benchmark::State& state) { Draw(state, "crowded", true, Way::Instanced); }
BENCHMARK(BM_SpawnPlain)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SpawnWholeTerrain)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SpawnInstanced)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CrowdedPlain)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CrowdedWholeTerrain)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CrowdedInstanced)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
