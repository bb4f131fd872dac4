// Cost of a dispatch through the event types against the plainest list of
// callables, run in the same process: the snapshot and the target-alive
// check are what the ratio shows.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "game/core/Message.h"
#include "game/core/Value.h"

namespace {

using namespace Emberwild;

struct Sink {
    int hits = 0;
    void Hit() { ++hits; }
};

void BaselineVectorOfFunctions(benchmark::State& state) {
    Sink sink;
    std::vector<std::function<void()>> listeners;
    for (int i = 0; i < state.range(0); ++i) listeners.emplace_back([&sink] { sink.Hit(); });
    for (auto _ : state) {
        for (const auto& listener : listeners) listener();
        benchmark::DoNotOptimize(sink.hits);
    }
}
BENCHMARK(BaselineVectorOfFunctions)->Arg(1)->Arg(8)->Arg(64);

void MessageSend(benchmark::State& state) {
    Sink sink;
    Message<> message;
    for (int i = 0; i < state.range(0); ++i) message.AddListener({&sink, &Sink::Hit});
    for (auto _ : state) {
        message.Send();
        benchmark::DoNotOptimize(sink.hits);
    }
}
BENCHMARK(MessageSend)->Arg(1)->Arg(8)->Arg(64);

void ValueSetWithChange(benchmark::State& state) {
    Sink sink;
    Value<float> value(0.0f);
    for (int i = 0; i < state.range(0); ++i) value.AddChangeListener({&sink, &Sink::Hit});
    float next = 0.0f;
    for (auto _ : state) {
        value.Set(next += 1.0f);
        benchmark::DoNotOptimize(sink.hits);
    }
}
BENCHMARK(ValueSetWithChange)->Arg(1)->Arg(8)->Arg(64);

} // namespace
