// Cost of stepping animators: the baseline is a layer sitting in one looping
// state; the busy case crosses events and takes a trigger transition with a
// cross-fade every few frames, as first-person weapons do while attacking.
#include "engine/animation/AnimatorPlayback.h"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {

std::shared_ptr<AnimatorController> Controller() {
    using T = AnimatorParameterType;
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Attack", T::Trigger}, {"Speed", T::Float, 1.0f}};
    AnimatorLayerDef layer{.name = "Base"};
    layer.states = {
        {.name = "Idle", .length = 1.0f, .loop = true},
        {.name = "Swing", .length = 0.2f, .speedParameter = "Speed", .events = {{0.3f, "Woosh"}, {0.6f, "Hit"}}}};
    layer.transitions = {{.from = "Idle", .to = "Swing", .conditions = {{"Attack", AnimatorConditionMode::If}}},
                         {.from = "Swing", .to = "Idle", .hasExitTime = true, .exitTime = 1.0f, .duration = 0.05f}};
    c->layers = {layer};
    return c;
}

void Step(benchmark::State& state, bool busy) {
    std::vector<AnimatorPlayback> animators;
    auto controller = Controller();
    std::vector<AnimatorHappening> happened;
    for (int i = 0; i < state.range(0); ++i) {
        animators.emplace_back(controller);
        animators.back().Start(happened);
    }
    int frame = 0;
    for (auto _ : state) {
        happened.clear();
        for (auto& a : animators) {
            if (busy && frame % 8 == 0) a.parameters().SetTrigger("Attack");
            a.Update(1.0f / 60.0f, happened);
        }
        ++frame;
        benchmark::DoNotOptimize(happened.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AnimatorIdle(benchmark::State& state) { Step(state, false); }
void BM_AnimatorAttacking(benchmark::State& state) { Step(state, true); }

} // namespace

BENCHMARK(BM_AnimatorIdle)->Arg(100);
BENCHMARK(BM_AnimatorAttacking)->Arg(100);
