// The offline load of a built-up world: the menu's play-alone road until every
// saved piece stands again and every box holds its items (2,000 pieces, 100
// boxes of 8 filled slots), next to the same road with no saved world as the
// baseline measured in the same process.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/game/MapRoad.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/persistence/ContentsRecord.h"
#include "game/persistence/PlacementRecord.h"
#include "game/persistence/SceneSave.h"
#include "game/stations/LootObject.h"

namespace fs = std::filesystem;
using namespace Emberwild;

namespace {

constexpr int kPieces = 2000;
constexpr int kBoxes = 100;
// All of these slots are filled, which lets FilledBoxes judge a box by its last slot.
constexpr int kSlots = 8;
constexpr int kMaxFrames = 60 * 30; // a load that takes longer is a fault, not a figure

fs::path Folder() {
    static const fs::path dir = fs::temp_directory_path() / ("ew-worldload-bench-" + std::to_string(::getpid()));
    return dir;
}

// Boxes first, then foundations, on a grid around the spawn.
void WriteWorld(const fs::path& file, bool built) {
    // Opened even for the empty world, so both cases start from a fresh store. It goes out of
    // scope on return, before Load opens the same file through PlayerPrefs.
    Engine::PreferenceStore store(file, {.backups = false});
    if (!built) return;
    PlacementRecord record;
    // Rows of 50, 2 units apart, so the boxes take the first two rows. Piece 123 is a foundation
    // in column 23, row 2: x -134, z 44.
    for (int i = 0; i < kPieces; ++i)
        record.entries.push_back(
            {i,
             i < kBoxes ? "Storage Box" : "Wooden Foundation",
             {-180.0f + static_cast<float>(i % 50) * 2.0f, 30.0f, 40.0f + static_cast<float>(i / 50) * 2.0f},
             Engine::Quaternion::Identity()});
    const PlacementRecord::Texts t = record.Write();
    store.SetString(PlacementRecord::kIds, t.ids);
    store.SetString(PlacementRecord::kTypes, t.types);
    store.SetString(PlacementRecord::kPositions, t.positions);
    store.SetString(PlacementRecord::kRotations, t.rotations);
    SavedSlots slots;
    for (int slot = 0; slot < kSlots; ++slot) slots.loot.push_back({0, 5, -1.0f}); // Wood
    // Every box holds the same items, so one set of texts is written under each box's keys.
    const ContentsRecord::Texts box = *ContentsRecord::Write("Storage Box", slots);
    for (int n = 0; n < kBoxes; ++n) {
        store.SetString(ContentsRecord::Key(ContentsRecord::kType, n), box.type);
        store.SetString(ContentsRecord::Key(ContentsRecord::kFuel, n), box.fuel);
        store.SetString(ContentsRecord::Key(ContentsRecord::kInput, n), box.input);
        store.SetString(ContentsRecord::Key(ContentsRecord::kLoot, n), box.loot);
    }
    // Comes last, so that the check covers all the keys set above.
    SceneSave::Record().Seal(store);
}

// Looks at the last holder only. SaveItems leaves out loot objects that do not keep their
// contents, and the empty check protects back().
int FilledBoxes() {
    int filled = 0;
    for (const LootObject* box : Engine::GameObject::FindObjectsOfType<LootObject>())
        if (box->SaveItems() && !box->ItemHolders.empty() && box->ItemHolders.back()->HasItem()) ++filled;
    return filled;
}

// Timing runs from creating the loop to destroying it; preparing the files and closing the
// preferences are left out.
void Load(benchmark::State& state, bool built) {
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        WriteWorld(Folder() / "prefs.sqlite", built);
        // Opened before the loop exists, so the saved world is in place when the map is entered.
        Engine::PlayerPrefs::Open(Folder() / "prefs.sqlite");
        state.ResumeTiming();
        {
            // The inner block destroys the loop before PlayerPrefs closes, so its teardown is part
            // of the measured time.
            Engine::HeadlessLoop loop;
            if (!Bench::EnterMapAlone(loop)) return state.SkipWithError("no player spawned");
            // Counts only the steps after entering the map. A load that is done after 40 steps
            // leaves 40, because the short circuit skips the last increment; one that never
            // finishes leaves 1,801.
            int frames = 0;
            while ((!SceneSave::Instance() || !SceneSave::Instance()->loaded()) && frames++ < kMaxFrames) loop.Step(1);
            if (frames >= kMaxFrames) return state.SkipWithError("the world never finished loading");
            // Expects 100 filled boxes, or none for the empty world, so a load that lost its items
            // is reported as an error and not as a fast time.
            if (FilledBoxes() != (built ? kBoxes : 0))
                return state.SkipWithError(("boxes restored: " + std::to_string(FilledBoxes()) + ", status " +
                                            SaveRecord::ToString(SceneSave::Instance()->status()))
                                               .c_str());
            state.counters["frames"] = frames;
        }
        state.PauseTiming();
        // Must come before the next iteration, which deletes the folder holding this file.
        Engine::PlayerPrefs::Close();
        state.ResumeTiming();
    }
    fs::remove_all(Folder());
}

void EmptyWorldLoad(benchmark::State& state) { Load(state, false); }
void FullOfflineLoad(benchmark::State& state) { Load(state, true); }

} // namespace

// The count is fixed at two because each iteration is a complete load with its own world to write
// first.
BENCHMARK(EmptyWorldLoad)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(FullOfflineLoad)->Iterations(2)->Unit(benchmark::kMillisecond);
