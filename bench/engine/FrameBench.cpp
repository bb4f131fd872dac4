// One frame of a scene with 10,000 objects, each with one per-frame
// component, reported as nanoseconds per component per frame. The baseline
// makes the same virtual calls over a plain array, so the ratio of the two is
// what the engine's frame adds on top of calling the hooks.
#include <benchmark/benchmark.h>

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

void ReportPerComponent(benchmark::State& state) {
    // An inverted rate is seconds per unit; counting units of 1e-9 reads as nanoseconds.
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kObjects * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameOf10000Components(benchmark::State& state) {
    Log::SetEcho(false);
    HeadlessLoop loop;
    for (int i = 0; i < kObjects; ++i) GameObject::Create("o")->AddComponent<Spin>();
    loop.Step(1); // first-run hooks
    for (auto _ : state) loop.Step(1, 1.0 / 60.0);
    ReportPerComponent(state);
}
BENCHMARK(BM_FrameOf10000Components)->Unit(benchmark::kMicrosecond);

void BM_BaselineVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<Component>> plain;
    for (int i = 0; i < kObjects; ++i) plain.push_back(std::make_unique<Spin>());
    for (auto _ : state) {
        for (auto& c : plain) c->Update();
        benchmark::ClobberMemory();
    }
    ReportPerComponent(state);
}
BENCHMARK(BM_BaselineVirtualCalls)->Unit(benchmark::kMicrosecond);

} // namespace
