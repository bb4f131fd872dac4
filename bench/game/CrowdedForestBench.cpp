// The master's frame in a crowded forest, the scene later changes are held
// to: 7 remote players streaming their movement through a room server on
// loopback (real client library, their own thread), 48 cannibals (half
// chasing the player), 5,000 placed pieces in bases, 20 burning campfires
// and furnaces and 100 filled storage boxes, against the same master alone
// in the empty forest, measured in the same process. Frames are paced at
// 60 Hz of real time so the streams arrive as they would; the reported time
// is the frame's work alone. A second pass with the world's timings on says
// where the frame goes, per engine system and per gameplay system.
#include <benchmark/benchmark.h>
#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "apps/emberwild/GameSetup.h"
#include "bench/game/CrowdedForestBenchRoom.h"
#include "bench/game/CrowdedForestBenchScene.h"
#include "engine/core/Application.h"
#include "engine/core/FrameTimings.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Log.h"
#include "engine/util/Random.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/multiplayer/MultiplayerConnector.h"
#include "game/multiplayer/NetworkService.h"
#include "game/stations/LootObject.h"
#include "game/stations/SmeltingStation.h"

namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;
namespace Bench = Emberwild::Bench;

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kRoom = "Crowded Forest";
constexpr int kRemotePlayers = 7;
constexpr int kCreatures = 48;
constexpr int kPieces = 5000;
constexpr int kStations = 20;
constexpr int kBoxes = 100;
constexpr int kProfiledFrames = 180;

// A frame of the master, then the rest of the 60 Hz period given to the
// server and the remote players; the seconds the frame itself took.
double PacedFrame(HeadlessLoop& loop) {
    const auto start = Clock::now();
    loop.Step(1, kFrame);
    const auto end = Clock::now();
    std::this_thread::sleep_until(start +
                                  std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame)));
    return std::chrono::duration<double>(end - start).count();
}

template <class Done> bool PaceUntil(HeadlessLoop& loop, Done done, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
        if (done()) return true;
        PacedFrame(loop);
    }
    return done();
}

// The online road: connect, make the room, the room's master loads the map
// and spawns the player.
bool EnterMapAsMaster(HeadlessLoop& loop, std::uint16_t port) {
    Log::SetEcho(std::getenv("EMBERWILD_BENCH_LOG") != nullptr); // quiet unless asked

    Random::InitState(1);
    Net::ClientSettings network;
    network.server = {"127.0.0.1", port};
    Emberwild::Driver::SetUpGame(loop.world(), true, network);
    loop.world().LoadSceneNow(0);
    loop.Step(1);
    Emberwild::MultiplayerConnector::CreateInstance();
    loop.Step(1);
    Emberwild::MultiplayerConnector::Instance()->Connect();
    Net::NetworkClient* client = Emberwild::NetworkService::Client();
    if (!PaceUntil(
            loop, [&] { return client->IsConnectedAndReady(); }, 5))
        return false;
    Net::RoomOptions options;
    options.maxPlayers = 8;
    client->CreateRoom(kRoom, options);
    return PaceUntil(
        loop, [] { return Emberwild::GameController::LocalPlayer.Get() != nullptr; }, 10);
}

// Set-up milestones, with EMBERWILD_BENCH_LOG set: a set-up frame that holds
// the master for seconds costs it its connection.
void Note(const char* what) {
    static const auto start = Clock::now();
    if (std::getenv("EMBERWILD_BENCH_LOG"))
        std::fprintf(stderr, "%8.3f s  %s\n", std::chrono::duration<double>(Clock::now() - start).count(), what);
}

// A fresh device folder per run: the master saves its world when it leaves
// the map, and the next run would load that world on top of its own.
struct DeviceFolder {
    std::filesystem::path path;
    DeviceFolder() {
        char name[] = "/tmp/ew-crowded-XXXXXX";
        if (mkdtemp(name)) path = name;
        Application::SetDataPath(path);
    }
    ~DeviceFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

struct Forest {
    DeviceFolder folder;
    Bench::CrowdedForestRoom room;
    HeadlessLoop loop;
    bool ready = room.Started() && EnterMapAsMaster(loop, room.Port());
    std::string error = ready ? "" : "the master did not get into its room's map";
    int creatures = 0, pieces = 0, stations = 0, boxes = 0;

    explicit Forest(bool crowded) {
        if (!ready || !crowded) return;
        Emberwild::PlayerEventHandler* player = Emberwild::GameController::LocalPlayer.Get();
        // The player outlives the attacks, so the chasers keep chasing.
        player->ChangeHealth.SetTryer(Emberwild::BindTo<bool(Emberwild::HealthEventData&)>(
            player, 1, [](Emberwild::HealthEventData&) { return false; }));
        const Vector3 at = player->transform().position();
        Note("in the map");
        room.StartPlayers(kRemotePlayers, kRoom, at);
        // The networked ones first: the master's view ids are a budget the
        // creatures' own gear also draws on.
        const auto fires = Bench::PlaceStations(kStations, at);
        const auto lootBoxes = Bench::PlaceBoxes(kBoxes, at);
        creatures = static_cast<int>(Bench::SpawnCreatures(kCreatures, at).size());
        Note("stations, boxes, creatures");
        pieces = Bench::PlaceBases(kPieces, at, [] { Emberwild::NetworkService::Client()->Service(); });

        stations = static_cast<int>(fires.size());
        boxes = static_cast<int>(lootBoxes.size());
        Note("creatures, pieces, stations and boxes made");
        FrameTimings first;
        loop.world().SetTimings(&first);
        loop.Step(1, kFrame); // the stations' and boxes' slots exist from their Start
        loop.world().SetTimings(nullptr);
        Note("first frame");
        if (std::getenv("EMBERWILD_BENCH_LOG"))
            for (const auto& [type, entry] : first.Entries())
                if (entry.seconds > 0.2) std::fprintf(stderr, "  %.3f s  %s\n", entry.seconds, type.name());
        loop.Step(1, kFrame);
        Note("second frame");
        Bench::Refuel(fires);
        Bench::FillBoxes(lootBoxes);
        if (!PaceUntil(
                loop, [&] { return room.PlayersStreaming() == kRemotePlayers; }, 10)) {
            ready = false;
            error = "the remote players did not all join";
            return;
        }
        // The bake, the first plans, the chasers under way, the streams flowing.
        for (int i = 0; i < 120; ++i) PacedFrame(loop);
        const auto burning = std::count_if(fires.begin(), fires.end(), [](auto* s) { return s->IsBurning.Get(); });
        if (burning != static_cast<long>(fires.size())) {
            ready = false;
            error = "not every station is burning";
        }
    }
};

std::string Demangled(const std::type_index& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

bool Has(const std::string& name, std::initializer_list<const char*> parts) {
    return std::any_of(parts.begin(), parts.end(), [&](const char* p) { return name.find(p) != std::string::npos; });
}

// The gameplay system a measured type belongs to.
const char* Category(const std::string& name) {
    if (Has(name, {"Engine::PhysicsSystem", "Collider", "Rigidbody", "CharacterController"})) return "physics";
    if (Has(name, {"Emberwild::AI::", "Engine::Nav", "PlanningBudget"})) return "nav_brains";
    if (Has(name, {"NetworkService", "NetworkObject", "PlayerManager", "PoseStream", "RoomGameController",
                   "MultiplayerConnector", "WeaponFeed"}))
        return "network";
    if (Has(name, {"SmeltingStation", "LootObject", "Anvil", "ContainerSync", "DamageArea", "Fire"})) return "stations";
    if (Has(name, {"Emberwild::Building::"})) return "building";
    return "other";
}

// Per-frame milliseconds of each category, and the heaviest types printed.
std::map<std::string, double> Profile(Forest& forest, const char* label) {
    FrameTimings timings;
    forest.loop.world().SetTimings(&timings);
    for (int i = 0; i < kProfiledFrames; ++i) PacedFrame(forest.loop);
    forest.loop.world().SetTimings(nullptr);
    std::map<std::string, double> categories;
    std::vector<std::pair<double, std::string>> types;
    for (const auto& [type, entry] : timings.Entries()) {
        const std::string name = Demangled(type);
        const double ms = entry.seconds * 1e3 / kProfiledFrames;
        categories[Category(name)] += ms;
        types.emplace_back(ms, name);
    }
    std::sort(types.rbegin(), types.rend());
    std::printf("%s: heaviest per frame (profiled, %d frames)\n", label, kProfiledFrames);
    for (std::size_t i = 0; i < types.size() && i < 12; ++i)
        std::printf("  %8.3f ms  %-10s %s\n", types[i].first, Category(types[i].second), types[i].second.c_str());
    std::fflush(stdout);
    return categories;
}

double g_emptyMeanMs = 0;

void Run(benchmark::State& state, bool crowded) {
    Forest forest(crowded);
    if (!forest.ready) return state.SkipWithError(forest.error.c_str());
    std::vector<double> frames;
    const std::uint64_t streamsBefore = forest.room.StreamUpdatesSent();
    const auto started = Clock::now();
    for (auto _ : state) {
        const double seconds = PacedFrame(forest.loop);
        state.SetIterationTime(seconds);
        frames.push_back(seconds * 1e3);
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    const auto streams = static_cast<double>(forest.room.StreamUpdatesSent() - streamsBefore);
    std::sort(frames.begin(), frames.end());
    double sum = 0;
    for (double f : frames) sum += f;
    const double mean = sum / static_cast<double>(frames.size());
    state.counters["mean_ms"] = mean;
    state.counters["p99_ms"] = frames[static_cast<std::size_t>(0.99 * static_cast<double>(frames.size() - 1))];
    if (!crowded) g_emptyMeanMs = mean;
    if (crowded && g_emptyMeanMs > 0) state.counters["x_empty"] = mean / g_emptyMeanMs;
    for (const auto& [category, ms] : Profile(forest, crowded ? "crowded forest" : "empty forest"))
        state.counters[category + "_ms"] = ms;
    if (crowded) {
        state.counters["streams/s"] = streams / elapsed;
        state.counters["creatures"] = forest.creatures;
        state.counters["pieces"] = forest.pieces;
        state.counters["stations"] = forest.stations;
        state.counters["boxes"] = forest.boxes;
    }
}

// The baseline first: the same master alone in the same forest.
void BM_EmptyForestFrame(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_EmptyForestFrame)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_CrowdedForestFrame(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_CrowdedForestFrame)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace
