/*
 * Checks SaveRecord against real preference stores on disk. A test writes keys, seals them, then
 * changes the store behind the seal and asks Verifies or Open what became of the record. Changes
 * that must survive a reopen go through a store in its own scope, so the next one starts from the
 * file. The number of opens matters: opening with backups on copies the existing file into the
 * backups folder, which is where Open looks for a good copy.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/LogCapture.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/persistence/SaveRecord.h"

using namespace Emberwild;
using Engine::PreferenceStore;
namespace fs = std::filesystem;

namespace {

struct Record : ::testing::Test {
    // The process id and the test name keep tests that run in parallel out of each other's
    // directory.
    fs::path dir = fs::temp_directory_path() / ("ew-record-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path file = dir / "prefs.sqlite";
    SaveRecord record{"TEST_CHECK", {"A", "B"}};
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // A sealed record committed, then backed up by a second open.
    void SaveGood() {
        {
            // The inner scope ends this store before the next open, so that open finds the sealed
            // values in the file.
            PreferenceStore s(file);
            s.SetInt("A", 1);
            s.SetString("B", "good");
            record.Seal(s);
        }
        // The temporary is opened only for its side effect, the backup, and closes at the end of
        // the statement.
        PreferenceStore{file};
    }
    void Alter(const char* key, const char* value) {
        // With backups off this open adds no copy, so the good backup stays the newest one until
        // the test opens the store itself.
        PreferenceStore s(file, {.backups = false});
        s.SetString(key, value); // behind the record's back: no seal
    }
};

TEST_F(Record, ASealedRecordVerifiesAndAnyChangeToItsKeysBreaksTheCheck) {
    PreferenceStore s(file);
    EXPECT_FALSE(record.Present(s));
    s.SetInt("A", 1);
    EXPECT_FALSE(record.Verifies(s)) << "no check yet";
    record.Seal(s);
    EXPECT_TRUE(record.Verifies(s));
    EXPECT_EQ(s.GetInt(SaveRecord::kFormatKey), SaveRecord::kFormat);
    s.SetInt("other", 5);
    EXPECT_TRUE(record.Verifies(s)) << "keys outside the record do not count";
    // B was missing when the record was sealed. The check covers that absence, so even a value of
    // 0 breaks it.
    s.SetInt("B", 0);
    EXPECT_FALSE(record.Verifies(s)) << "a key that appears";
    record.Seal(s);
    s.SetFloat("A", 1.0f);
    EXPECT_FALSE(record.Verifies(s)) << "the same number in another type";
}

TEST_F(Record, OpeningTellsLoadedAbsentAndARecordOfAnOlderGameApart) {
    PreferenceStore s(file);
    std::string from;
    EXPECT_EQ(record.Open(s, from), SaveRecord::Status::Absent);
    // A record without a check still loads; only a check that is there and does not match leads to
    // a restore or a refusal.
    s.SetInt("A", 1); // written before records had checks
    EXPECT_EQ(record.Open(s, from), SaveRecord::Status::Loaded);
    record.Seal(s);
    EXPECT_EQ(record.Open(s, from), SaveRecord::Status::Loaded);
}

TEST_F(Record, AnAlteredRecordIsRestoredFromTheNewestBackupThatHoldsItWhole) {
    SaveGood();
    Alter("B", "altered");
    Engine::LogCapture log;
    PreferenceStore s(file); // backs up the altered store as prefs-1: the restore must skip it
    s.SetString("outside", "kept");
    std::string from;
    EXPECT_EQ(record.Open(s, from), SaveRecord::Status::Restored);
    EXPECT_FALSE(from.empty());
    EXPECT_EQ(s.GetString("B"), "good");
    EXPECT_EQ(s.GetString("outside"), "kept") << "only the record is restored";
    // This second, read-only store reads the file while s is still open, so it sees the restored
    // keys only if Open committed them.
    EXPECT_TRUE(record.Verifies(PreferenceStore(file, {.backups = false, .readOnly = true})))
        << "committed, so the next run loads it";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "does not match its check"), 1);
    bool kept = false;
    // The altered data is set aside in the backups folder under a "damaged-" name, so a restore
    // does not lose it.
    for (const auto& entry : fs::directory_iterator(dir / "backups"))
        kept = kept || entry.path().filename().string().starts_with("damaged-");
    EXPECT_TRUE(kept);
}

TEST_F(Record, WithNoGoodCopyTheRecordIsRefusedAndCleared) {
    SaveGood();
    fs::remove_all(dir / "backups");
    Alter("A", "x");
    PreferenceStore s(file, {.backups = false});
    std::string from;
    EXPECT_EQ(record.Open(s, from), SaveRecord::Status::Refused);
    EXPECT_FALSE(record.Present(s));
    // The refusal removed the keys, so the second open finds no record instead of refusing again.
    EXPECT_EQ(record.Open(s, from), SaveRecord::Status::Absent);
}

// One key per piece ("OBJLOOT3") belongs to the world record: it is sealed, and a restore
// brings back the backup's keys and drops the ones only the damaged store holds.
TEST_F(Record, KeysUnderAPrefixAreSealedAndRestoredAsTheBackupHoldsThem) {
    const SaveRecord world{"TEST_CHECK", {"A"}, {"LOOT"}};
    {
        PreferenceStore s(file);
        s.SetString("A", "a");
        s.SetString("LOOT0", "good");
        world.Seal(s);
        s.SetString("LOOT1", "new");
        EXPECT_FALSE(world.Verifies(s)) << "a piece key that appears";
        // Deleting the extra key brings back the sealed set of keys, so the old check matches
        // without a new seal.
        s.DeleteKey("LOOT1");
        EXPECT_TRUE(world.Verifies(s));
        s.SetString("LOOTX", "x");
        // LOOTX has the prefix but is not in the list, so it goes. What remains is what was
        // sealed, which makes the backup below a good one.
        world.RemoveOthers(s, {"A", "LOOT0"});
        EXPECT_FALSE(s.HasKey("LOOTX"));
        EXPECT_TRUE(s.HasKey("LOOT0"));
    }
    PreferenceStore{file};
    {
        PreferenceStore s(file, {.backups = false});
        s.SetString("LOOT0", "altered");
        s.SetString("LOOT7", "stale"); // behind the record's back
    }
    Engine::LogCapture log;
    PreferenceStore s(file);
    std::string from;
    EXPECT_EQ(world.Open(s, from), SaveRecord::Status::Restored);
    EXPECT_EQ(s.GetString("LOOT0"), "good");
    EXPECT_FALSE(s.HasKey("LOOT7")) << "a stale number would fill a box placed later";
    EXPECT_TRUE(world.Verifies(s));
}

} // namespace
