/*
 * Stores are opened on a file in a private directory, closed or damaged, and opened again to see
 * what survived on disk. Scopes carry much of the meaning: the destructor saves, so a closing
 * brace is often the step that writes the data, while opening a good file first backs up what the
 * last close saved. The recovery tests rely on that order, then cut files in half and read
 * integrity(), the values and the backup folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/prefs/PreferenceStore.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

struct Prefs : ::testing::Test {
    // The process id and test name keep parallel runs out of one another's files. The fixture is
    // constructed while its test is current, so current_test_info() is already set in this
    // initialiser.
    fs::path dir = fs::temp_directory_path() / ("ew-prefs-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Members initialise in declaration order, so this must stay below dir.
    fs::path file = dir / "prefs.sqlite";
    // Clearing here as well as in TearDown covers a directory left by a run that crashed and whose
    // process id has come round again.
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

} // namespace

TEST_F(Prefs, TypedValuesDefaultsAndDeletionSurviveReopening) {
    {
        PreferenceStore s(file);
        EXPECT_TRUE(s.isPersistent());
        EXPECT_EQ(s.GetInt("missing", 7), 7);
        s.SetInt("sensitivity", 3);
        s.SetFloat("draw_distance", 0.75f);
        // The quotes and semicolon must come back unchanged after the reopen, which a value pasted
        // into SQL text would not manage.
        s.SetString("nickname", "Ash 'the' \"Brave\"; DROP TABLE prefs;--");
        s.SetString("gone", "x");
        s.DeleteKey("gone");
        EXPECT_EQ(s.GetFloat("sensitivity", -1.0f), -1.0f); // wrong type reads as the default
        EXPECT_TRUE(s.Save());
    }
    {
        PreferenceStore s(file);
        EXPECT_EQ(s.GetInt("sensitivity"), 3);
        EXPECT_EQ(s.GetFloat("draw_distance"), 0.75f);
        EXPECT_EQ(s.GetString("nickname"), "Ash 'the' \"Brave\"; DROP TABLE prefs;--");
        EXPECT_FALSE(s.HasKey("gone"));
        s.DeleteAll();
        s.SetInt("after", 1);
    } // the destructor saves
    PreferenceStore s(file);
    EXPECT_FALSE(s.HasKey("sensitivity"));
    EXPECT_EQ(s.GetInt("after"), 1);
}

TEST_F(Prefs, UnsavedChangesAreNotOnDiskUntilSave) {
    PreferenceStore writer(file);
    writer.SetInt("a", 1);
    // The temporary store reads the file for itself, so it sees what writer has saved and not what
    // writer still holds in memory.
    EXPECT_FALSE(PreferenceStore(file).HasKey("a"));
    writer.Save();
    EXPECT_EQ(PreferenceStore(file).GetInt("a"), 1);
}

namespace {

// Lists the files that recovery set aside. The iterator throws when the folder does not exist, so
// call this once a store has had to recover.
std::vector<fs::path> Damaged(const fs::path& folder) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("damaged-")) kept.push_back(entry.path());
    return kept;
}

// Cutting off the tail leaves the start of the file intact, so the damage is missing content
// rather than an unrecognisable file.
void Truncate(const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }

} // namespace

TEST_F(Prefs, AFileThatIsNotAStoreIsKeptInTheBackupsAndAFreshStoreStarts) {
    fs::create_directories(dir);
    std::ofstream(file) << "this is not a database, but it is the player's file";
    // The capture has to exist before the store, because the error is logged while the constructor
    // runs.
    LogCapture log;
    PreferenceStore s(file);
    EXPECT_TRUE(s.isPersistent());
    EXPECT_EQ(s.integrity(), PreferenceStore::Integrity::Damaged);
    EXPECT_EQ(log.Count(LogLevel::Error, "is not a readable preference store"), 1);
    const auto kept = Damaged(s.backupFolder());
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "this is not a database, but it is the player's file");
    s.SetInt("fresh", 1);
    EXPECT_TRUE(s.Save());
}

TEST_F(Prefs, EachVerifiedOpenKeepsABackupAndThreeAtMost) {
    // Pass n backs up the value n - 1 while opening, then saves n while closing. After pass 5 the
    // backups hold 4, 3 and 2; the open below adds 5 and pushes out 2.
    for (int generation = 1; generation <= 5; ++generation) {
        PreferenceStore s(file);
        EXPECT_EQ(s.integrity(),
                  generation == 1 ? PreferenceStore::Integrity::Fresh : PreferenceStore::Integrity::Verified);
        s.SetInt("generation", generation);
    }
    PreferenceStore s(file); // the open backs up generation 5
    const auto backups = s.BackupFiles();
    ASSERT_EQ(backups.size(), 3u);
    const int expected[] = {5, 4, 3}; // newest first
    for (std::size_t i = 0; i < backups.size(); ++i) {
        auto copy = PreferenceStore::OpenVerified(backups[i]);
        ASSERT_TRUE(copy) << backups[i];
        EXPECT_EQ(copy->GetInt("generation"), expected[i]);
    }
}

TEST_F(Prefs, ADamagedStoreGivesWayToTheNewestBackupThatVerifies) {
    {
        PreferenceStore s(file);
        // The long value makes up the bulk of the file, so halving the file is sure to cut into
        // stored data.
        s.SetString("world", std::string(20000, 'w'));
        s.SetInt("generation", 1);
    }
    { PreferenceStore{file}.SetInt("generation", 2); } // the open backed up 1, the close saved 2
    { PreferenceStore s(file); }                       // backs up 2 as prefs-1; 1 moves to prefs-2
    Truncate(dir / "backups" / "prefs-1.sqlite");      // the newest backup is damaged too
    Truncate(file);
    LogCapture log;
    // Backups are tried newest first: prefs-1 is cut and fails, which gives the one warning, and
    // prefs-2 still holds generation 1. Generation 2 is lost with the two damaged files.
    PreferenceStore s(file);
    EXPECT_EQ(s.integrity(), PreferenceStore::Integrity::Restored);
    EXPECT_FALSE(s.restoredFrom().empty());
    EXPECT_EQ(s.GetString("world"), std::string(20000, 'w'));
    EXPECT_EQ(s.GetInt("generation"), 1);
    // Just the main file is set aside; the backup that failed to verify adds no second entry.
    EXPECT_EQ(Damaged(s.backupFolder()).size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "does not verify"), 1);
}

TEST_F(Prefs, WithNoGoodBackupTheStoreStartsEmptyAndTheDamagedFileIsKept) {
    {
        PreferenceStore s(file);
        s.SetString("world", std::string(20000, 'w'));
    }
    fs::remove_all(dir / "backups");
    Truncate(file);
    PreferenceStore s(file);
    EXPECT_EQ(s.integrity(), PreferenceStore::Integrity::Damaged);
    EXPECT_FALSE(s.HasKey("world"));
    EXPECT_EQ(Damaged(s.backupFolder()).size(), 1u);
}

TEST_F(Prefs, TheCanonicalTextTellsTypesValuesAndAbsenceApart) {
    PreferenceStore s(file);
    s.SetInt("a", 1);
    s.SetFloat("b", 1.0f);
    s.SetString("c", "1");
    const std::string all = s.Canonical({"a", "b", "c", "d"});
    // The digit after the equals sign is the type: 0 for int, 1 for float, 2 for string. That
    // keeps three values that all print as 1 apart, and a missing key leaves its line empty after
    // the sign.
    EXPECT_EQ(all, "a=0:1\nb=1:1\nc=2:1:1\nd=\n");
    // This is the next float above 1.0f, so the text needs enough digits to separate neighbouring
    // floats.
    s.SetFloat("b", 1.0000001f);
    EXPECT_NE(s.Canonical({"a", "b", "c", "d"}), all);
}
