/*
 * Checks that stored settings are brought into range when read, and that the labels show the
 * defaults when nothing is stored. Each test starts with an empty store; values go in through
 * PlayerPrefs, come back through GameSettings::Read, and are then compared directly or as label
 * texts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/LogCapture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/view/QualitySettings.h"
#include "game/persistence/GameSettings.h"
#include "game/persistence/gui/SettingsManager.h"

using namespace Emberwild;
using Engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

struct Settings : ::testing::Test {
    // The process id in the directory name keeps two runs at the same time from deleting each
    // other's store.
    fs::path file = fs::temp_directory_path() / ("ew-settings-" + std::to_string(::getpid())) / "prefs.sqlite";
    void SetUp() override {
        fs::remove_all(file.parent_path());
        PlayerPrefs::Open(file);
    }
    void TearDown() override {
        PlayerPrefs::Close();
        fs::remove_all(file.parent_path());
    }
};

TEST_F(Settings, StoredValuesOutsideTheSlidersAreBroughtIntoRangeWithAWarning) {
    // The ranges are 0.1 to 5 for sensitivity, 2 to 20 for draw distance and 0 to 4 for quality.
    // Each value out of range costs one warning, so a row with three bad values expects 3. Quality
    // 9 unclamped would give a texture limit of 4 - 9 = -5.
    struct Case {
        float sensitivity;
        int drawDistance, quality;
        float wantSensitivity;
        int wantDrawDistance, wantQuality, warnings;
    } cases[] = {
        {2.5f, 7, 2, 2.5f, 7, 2, 0},
        {0.0f, 0, 9, 0.1f, 2, 4, 3}, // far plane 0 and limit -5 would follow
        {99.0f, 40, -3, 5.0f, 20, 0, 3},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetFloat(GameSettings::kSensitivity, c.sensitivity);
        PlayerPrefs::SetInt(GameSettings::kDrawDistance, c.drawDistance);
        PlayerPrefs::SetInt(GameSettings::kTextureQuality, c.quality);
        // Made anew for each case, so warnings from the previous case are not counted.
        Engine::LogCapture log;
        const GameSettings s = GameSettings::Read();
        EXPECT_EQ(s.sensitivity, c.wantSensitivity);
        EXPECT_EQ(s.drawDistance, c.wantDrawDistance);
        EXPECT_EQ(s.textureQuality, c.wantQuality);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[Settings]"), c.warnings) << c.drawDistance;
        EXPECT_GE(s.TextureLimit(), 0);
        EXPECT_GT(s.FarDistance(), 0.0f);
    }
}

TEST_F(Settings, AbsentKeysReadAsTheDefaultsTheLabelsShow) {
    const GameSettings s = GameSettings::Read();
    using GUISystem::SettingsManager;
    EXPECT_EQ(SettingsManager::SensitivityLabel(s.sensitivity), "1.0");
    // The label is a distance worked out from the setting, not the stored step, which never goes
    // above 20.
    EXPECT_EQ(SettingsManager::DrawDistanceLabel(s.drawDistance), "1800");
    EXPECT_EQ(SettingsManager::QualityLabel(s.textureQuality), "100%");
    EXPECT_EQ(s.TextureLimit(), 0);
    EXPECT_EQ(SettingsManager::SensitivityLabel(2.45f), "2.5") << "one decimal place, rounded";
}

} // namespace
