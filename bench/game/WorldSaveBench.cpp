// The cost of keeping a built-up world and a character: 2,000 placed pieces
// and 100 boxes of 8 filled slots, sealed by their check and committed, next
// to the baseline of bare SQLite writing and reading the same bytes in one
// transaction (WAL, synchronous FULL). Compare each case with its baseline
// from the same run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/persistence/ContentsRecord.h"
#include "game/persistence/PlacementRecord.h"
#include "game/persistence/PlayerSave.h"
#include "game/persistence/PlayerSaveData.h"
#include "game/persistence/SaveRecord.h"
#include "game/persistence/SceneSave.h"

namespace fs = std::filesystem;
using namespace Emberwild;

namespace {

constexpr int kPieces = 2000;
// Must not exceed kPieces, since the boxes are the first pieces of the record.
constexpr int kContainers = 100;

// The process id keeps two runs at the same time out of each other's files. The path is worked out
// once and stays the same for the whole run.
fs::path Folder() {
    static const fs::path dir = fs::temp_directory_path() / ("ew-worldsave-bench-" + std::to_string(::getpid()));
    return dir;
}

// Holds 4 placement texts and 4 texts for each of the 100 boxes, 404 pairs in all. WholeSave and
// BareSqlite both write exactly these, which is what makes them comparable.
struct World {
    PlacementRecord placements;
    std::vector<std::pair<std::string, std::string>> values; // every key and text of the record

    // Pieces stand in rows of 50, and a piece's id is its index, so box n's contents go under key
    // n. Piece 123 is a wall in column 23, row 2: x 57.5, z 5, turned 270 degrees.
    World() {
        for (int i = 0; i < kPieces; ++i)
            placements.entries.push_back({i,
                                          i < kContainers ? "Storage Box" : "Wall",
                                          {static_cast<float>(i % 50) * 2.5f, 3.0f, static_cast<float>(i / 50) * 2.5f},
                                          Engine::Quaternion::Euler(0.0f, static_cast<float>(i % 4) * 90.0f, 0.0f)});
        const PlacementRecord::Texts t = placements.Write();
        values = {{PlacementRecord::kIds, t.ids},
                  {PlacementRecord::kTypes, t.types},
                  {PlacementRecord::kPositions, t.positions},
                  {PlacementRecord::kRotations, t.rotations}};
        for (int n = 0; n < kContainers; ++n) Contents(n, 1);
    }
    // Fills 8 slots, with 3 to 10 as their first values. A different amount gives a different
    // text, which OneContainerSave uses to make a change. The dereference relies on Write
    // accepting this piece name.
    static ContentsRecord::Texts Box(int amount) {
        SavedSlots slots;
        for (int slot = 0; slot < 8; ++slot) slots.loot.push_back({slot + 3, amount, 37.5f});
        return *ContentsRecord::Write("Storage Box", slots);
    }
    // Appends without looking for an existing key, so call it once per box; a second call for the
    // same n would leave two pairs with one key.
    void Contents(int n, int amount) {
        const ContentsRecord::Texts t = Box(amount);
        values.push_back({ContentsRecord::Key(ContentsRecord::kType, n), t.type});
        values.push_back({ContentsRecord::Key(ContentsRecord::kFuel, n), t.fuel});
        values.push_back({ContentsRecord::Key(ContentsRecord::kInput, n), t.input});
        values.push_back({ContentsRecord::Key(ContentsRecord::kLoot, n), t.loot});
    }
};

// Built on the first call and then kept unchanged until the program ends. BareSqlite hands SQLite
// pointers into these strings and depends on that.
const World& TheWorld() {
    static const World world;
    return world;
}

const SaveRecord& WorldRecord() { return SceneSave::Record(); }

// One store at a time: they all share the folder, and the destructor removes the whole of it.
struct Store {
    fs::path file;
    std::unique_ptr<Engine::PreferenceStore> store;
    explicit Store(const char* name) : file(Folder() / name) {
        Engine::Log::SetEcho(false);
        fs::remove_all(Folder() / "backups");
        // Removed before the store opens it, so a case does not start with values from an earlier
        // run of the same case.
        fs::remove(file);
        store = std::make_unique<Engine::PreferenceStore>(file, Engine::PreferenceStore::Settings{.backups = false});
    }
    ~Store() {
        // Closed by hand because members are destroyed only after this body, and the files must
        // not be deleted under an open store.
        store.reset();
        fs::remove_all(Folder());
    }
};

void WholeSave(benchmark::State& state) {
    Store s("whole.sqlite");
    for (auto _ : state) {
        for (const auto& [key, text] : TheWorld().values) s.store->SetString(key, text);
        s.store->SetInt("frame", static_cast<int>(state.iterations())); // a real change each time
        // Sealed after the texts are set, so that the check covers the values about to be
        // committed.
        WorldRecord().Seal(*s.store);
        benchmark::DoNotOptimize(s.store->Save());
    }
}

void OneContainerSave(benchmark::State& state) {
    Store s("one.sqlite");
    // The whole world is stored, sealed and saved before timing, so the loop pays for one changed
    // box plus sealing the full record.
    for (const auto& [key, text] : TheWorld().values) s.store->SetString(key, text);
    WorldRecord().Seal(*s.store);
    s.store->Save();
    int amount = 1;
    for (auto _ : state) {
        // The amount rises before use: box 7 starts with 1, the first pass writes 2, the next 3.
        // An unchanged text would leave the save nothing new to write.
        s.store->SetString(ContentsRecord::Key(ContentsRecord::kLoot, 7), World::Box(++amount).loot);
        WorldRecord().Seal(*s.store);
        benchmark::DoNotOptimize(s.store->Save());
    }
}

// There is no Save here, so the figure is for checking and parsing the values the store holds,
// without a commit.
void VerifyAndParse(benchmark::State& state) {
    Store s("parse.sqlite");
    for (const auto& [key, text] : TheWorld().values) s.store->SetString(key, text);
    WorldRecord().Seal(*s.store);
    std::string error;
    for (auto _ : state) {
        if (!WorldRecord().Verifies(*s.store)) state.SkipWithError("the record does not verify");
        const PlacementRecord::Texts t{
            s.store->GetString(PlacementRecord::kIds), s.store->GetString(PlacementRecord::kTypes),
            s.store->GetString(PlacementRecord::kPositions), s.store->GetString(PlacementRecord::kRotations)};
        benchmark::DoNotOptimize(PlacementRecord::Read(t, nullptr, error));
        // Only the loot text is read from the store for each box; fuel and input are passed empty.
        for (int n = 0; n < kContainers; ++n)
            benchmark::DoNotOptimize(ContentsRecord::Read(
                ContentsRecord::Kind::Box,
                {"Storage Box", {}, {}, s.store->GetString(ContentsRecord::Key(ContentsRecord::kLoot, n))}));
    }
}

void PlayerSaveCommit(benchmark::State& state) {
    Store s("player.sqlite");
    PlayerSaveData d;
    d.ItemData = "3,4,5|10,2,1|-1,37.5,-1";
    d.Health = 80.0f;
    for (auto _ : state) {
        // Moves the player a little so that each commit has a changed value.
        d.PosX += 0.01f;
        d.Write(*s.store);
        PlayerSave::Record().Seal(*s.store);
        benchmark::DoNotOptimize(s.store->Save());
    }
}

// Bare SQLite: the same keys and texts in one transaction, then read back.
void BareSqlite(benchmark::State& state) {
    // This case does not use Store, so it makes and removes the folder itself.
    fs::create_directories(Folder());
    const fs::path file = Folder() / "bare.sqlite";
    fs::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // In WAL mode, FULL syncs the log at every commit, so each iteration includes a flush to disk.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* get = nullptr;
    // The first iteration inserts the rows and later ones replace them, so the table does not grow
    // with the iteration count.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv VALUES(?1, ?2)", -1, &put, nullptr);
    sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &get, nullptr);
    // Argument 0 times the writing alone, to set beside the save cases; 1 adds reading every row
    // back.
    const bool readBack = state.range(0) != 0;
    for (auto _ : state) {
        // One transaction around all the rows means one synced commit, not one per row. IMMEDIATE
        // takes the write lock at the start.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto& [key, text] : TheWorld().values) {
            // A statement that has been stepped must be reset before it takes new bindings;
            // otherwise the binds fail.
            sqlite3_reset(put);
            // SQLITE_STATIC makes SQLite use the string without copying it, which works because
            // the world's texts outlive the statement.
            sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(put, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            sqlite3_step(put);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (readBack) {
            sqlite3_reset(get);
            std::size_t bytes = 0;
            while (sqlite3_step(get) == SQLITE_ROW) bytes += static_cast<std::size_t>(sqlite3_column_bytes(get, 1));
            benchmark::DoNotOptimize(bytes);
        }
    }
    // Statements go first, since sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    sqlite3_finalize(put);
    sqlite3_finalize(get);
    sqlite3_close(db);
    fs::remove_all(Folder());
}

} // namespace

BENCHMARK(BareSqlite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeSave)->Unit(benchmark::kMillisecond);
BENCHMARK(OneContainerSave)->Unit(benchmark::kMillisecond);
BENCHMARK(VerifyAndParse)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayerSaveCommit)->Unit(benchmark::kMillisecond);
