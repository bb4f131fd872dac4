// Chat lines are parsed whenever the chat view rebuilds; the baseline is the
// same length of text without any markup.
#include "engine/ui/RichText.h"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {

void BM_RichTextPlain(benchmark::State& state) {
    std::string line(80, 'a');
    for (auto _ : state) benchmark::DoNotOptimize(RichText::Parse(line, Color::White()));
}

void BM_RichTextTagged(benchmark::State& state) {
    std::string line = "<color=#FFEB04>PlayerName</color>: <color=red>watch out</color> there is a bear <> here!!";
    line.resize(80 + 33, ' ');
    for (auto _ : state) benchmark::DoNotOptimize(RichText::Parse(line, Color::White()));
}

} // namespace

BENCHMARK(BM_RichTextPlain);
BENCHMARK(BM_RichTextTagged);
