// A member's leaving, timed against how much it owns: its objects (two
// views each) with a buffered call from another member on each, beside
// another member's 4,096 objects that stay. The room's removal must cost
// time proportional to what the leaver owns, so the 16,384-object run
// divided by the 1,024-object one (the baseline in the same process) reads
// about 16, and the 16,384 run stays far below a 10 ms stall.
#include <benchmark/benchmark.h>

#include <chrono>

#include "net/protocol/MessageCodec.h"
#include "net/server/Room.h"

namespace {

using namespace Net;

// The stayer's ids lie past the leaver's 32,768, so no object of one is
// taken for the other's.
constexpr ActorNumber kLeaver = 2, kStayer = 60;

void Fill(Room& room, std::int64_t objects) {
    const std::vector<std::uint8_t> packet(120, 0x5A);
    for (std::int64_t i = 0; i < 4096; ++i) {
        const ViewId root = kStayer * kViewIdsPerActor + 1 + static_cast<ViewId>(i);
        room.CacheInstantiation(kStayer, {root}, packet);
    }
    for (std::int64_t i = 0; i < objects; ++i) {
        // Ids past one actor's thousand, as a hostile client would send them
        // before they were checked in full width.
        const ViewId root = kLeaver * kViewIdsPerActor + 1 + static_cast<ViewId>(2 * i);
        room.CacheInstantiation(kLeaver, {root, root + 1}, packet);
        room.CacheRpc(kStayer, root + 1, packet);
    }
}

void BM_MemberLeaves(benchmark::State& state) {
    std::chrono::nanoseconds total{0};
    for (auto _ : state) {
        state.PauseTiming();
        Room room("r", "", 8, RoomOptions{}, "", "user:a");
        Fill(room, state.range(0));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // What the server does for a leaver: drop what it owned and encode a
        // destroy for each of its objects.
        std::size_t bytes = 0;
        for (const ViewId root : room.RemoveActor(kLeaver)) bytes += MessageCodec::Encode(RelayDestroy{root}).size();
        total += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(bytes);
        state.PauseTiming();
        if (room.CacheSize() != 4096) state.SkipWithError("the stayer's objects must stay");
        state.ResumeTiming();
    }
    state.counters["ms_per_leave"] = static_cast<double>(total.count()) / 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MemberLeaves)->Arg(1024)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);

} // namespace
