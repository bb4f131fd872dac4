// What the wider glyph atlas costs. Baking happens once per font size, the
// first time a label of that size draws; the baseline bakes the printable
// Latin-1 set the way the atlas used to (one contiguous range). Laying out a
// line happens for every label every frame; the baseline is a line of ASCII.
#include <benchmark/benchmark.h>
#include <stb_truetype.h>

#include <vector>

#include "render/Font.h"

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Render::Font& Loaded() {
    static Render::Font font;
    static const bool loaded = font.Load(kDejaVu);
    (void)loaded;
    return font;
}

void BM_BakeLatin1Baseline(benchmark::State& state) {
    const auto face = Engine::FontFace::Load(kDejaVu);
    const int size = static_cast<int>(state.range(0));
    std::vector<stbtt_bakedchar> chars(224);
    for (auto _ : state)
        for (int side = 256; side <= 4096; side *= 2) {
            std::vector<unsigned char> bitmap(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
            if (stbtt_BakeFontBitmap(face->data(), 0, static_cast<float>(size), bitmap.data(), side, side, 32, 224,
                                     chars.data()) > 0)
                break;
        }
}

void BM_BakeEveryRange(benchmark::State& state) {
    Render::Font& font = Loaded();
    for (auto _ : state) {
        Render::Font::Atlas atlas;
        atlas.pixelSize = static_cast<int>(state.range(0));
        benchmark::DoNotOptimize(font.Bake(atlas));
    }
}

const Render::Font::Atlas& Atlas24() {
    static Render::Font::Atlas atlas = [] {
        Render::Font::Atlas a;
        a.pixelSize = 24;
        Loaded().Bake(a);
        return a;
    }();
    return atlas;
}

void Layout(benchmark::State& state, const char* line) {
    std::vector<Render::GlyphQuad> quads;
    for (auto _ : state) {
        quads.clear();
        float x = 0.0f;
        Loaded().LayoutLine(Atlas24(), line, x, 20.0f, quads);
        benchmark::DoNotOptimize(quads.data());
    }
}

void BM_LayoutAsciiBaseline(benchmark::State& state) { Layout(state, "Wooden Axe crafted by Mike (x2)"); }
void BM_LayoutCyrillic(benchmark::State& state) { Layout(state, "Топор сделал Михаил Ёлкин (x2)"); }

} // namespace

BENCHMARK(BM_BakeLatin1Baseline)->Arg(17)->Arg(32)->Arg(72);
BENCHMARK(BM_BakeEveryRange)->Arg(17)->Arg(32)->Arg(72);
BENCHMARK(BM_LayoutAsciiBaseline);
BENCHMARK(BM_LayoutCyrillic);
