// One frame of a scene with 10,000 objects, each with one per-frame
// component, reported as nanoseconds per component per frame. The baseline
// makes the same virtual calls over a plain array, so the ratio of the two is
// what the engine's frame adds on top of calling the hooks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {

constexpr int kObjects = 10000;

class Spin : public Component {
public:
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
};

// Times the loop body itself so the figure reads directly in nanoseconds.
template <class Body> void RunTimed(benchmark::State& state, Body body) {
    std::chrono::nanoseconds total{0};
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        body();
        total += std::chrono::steady_clock::now() - start;
    }
    state.counters["ns_per_component"] =
        static_cast<double>(total.count()) / (static_cast<double>(state.iterations()) * kObjects);
}

void BM_FrameOf10000Components(benchmark::State& state) {
    Log::SetEcho(false);
    HeadlessLoop loop;
    for (int i = 0; i < kObjects; ++i) GameObject::Create("o")->AddComponent<Spin>();
    loop.Step(1); // first-run hooks
    RunTimed(state, [&] { loop.Step(1, 1.0 / 60.0); });
}
BENCHMARK(BM_FrameOf10000Components)->Unit(benchmark::kMicrosecond);

void BM_BaselineVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<Component>> plain;
    for (int i = 0; i < kObjects; ++i) plain.push_back(std::make_unique<Spin>());
    RunTimed(state, [&] {
        for (auto& c : plain) c->Update();
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_BaselineVirtualCalls)->Unit(benchmark::kMicrosecond);

} // namespace
