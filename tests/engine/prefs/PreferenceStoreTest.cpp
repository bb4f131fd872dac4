#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/LogCapture.h"
#include "engine/prefs/PreferenceStore.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

struct Prefs : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("ew-prefs-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path file = dir / "prefs.sqlite";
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
    EXPECT_FALSE(PreferenceStore(file).HasKey("a"));
    writer.Save();
    EXPECT_EQ(PreferenceStore(file).GetInt("a"), 1);
}

TEST_F(Prefs, AFileThatIsNotAStoreIsMovedAsideNotLost) {
    fs::create_directories(dir);
    std::ofstream(file) << "this is not a database, but it is the player's file";
    LogCapture log;
    PreferenceStore s(file);
    EXPECT_TRUE(s.isPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error, "is not a readable preference store"), 1);
    fs::path aside = file;
    aside += ".corrupt";
    EXPECT_TRUE(fs::exists(aside));
    s.SetInt("fresh", 1);
    EXPECT_TRUE(s.Save());
}
