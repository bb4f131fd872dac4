/*
 * Checks the sound player where it depends on the scene. Play2D picks a clip and hands it to the
 * audio utility held in GameController::Audio, and the loopback device's play log shows what came
 * out. The other test gives the player a last index beyond its clip list, which has to be wrapped
 * before it is used.
 */
#include "game/core/SoundPlayer.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/util/Random.h"
#include "game/core/AudioUtils.h"
#include "game/core/GameController.h"

namespace Emberwild {
namespace {

// The scene-service side of the sound player: 2D plays through the scene's
// audio utility, and indices left over from a longer clip list.
class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the random draws the same on every run.
        Engine::Random::InitState(5);
        for (const char* name : {"a", "b", "c"}) player.m_Sounds.push_back(Engine::AudioClip::Tone(name, 440, 0.1f));
        auto* source2D = Engine::GameObject::Create("UI Audio")->AddComponent<Engine::AudioSource>();
        // The utility is given this source for 2D sounds, which is why the log names "UI Audio".
        GameController::Audio = Engine::GameObject::Create("Audio")->AddComponent<AudioUtils>(source2D);
    }
    // The pointer is static, so it is cleared here before the next test can meet an object from
    // this one.
    void TearDown() override { GameController::Audio = nullptr; }

    Engine::HeadlessLoop loop;
    Engine::AudioSystem& audio = loop.world().AddSystem<Engine::AudioSystem>(
        Engine::AudioDeviceSettings{.output = Engine::AudioDeviceSettings::Output::Loopback});
    SoundPlayer player;
};

TEST_F(SoundPlayerTest, Play2DGoesThroughTheScenesAudioUtility) {
    // Equal ends leave the random volume just one possible value.
    player.m_VolumeRange = {0.3f, 0.3f};
    player.Play2D(ItemSelectionMethod::InSequence);
    player.Play2D(ItemSelectionMethod::InSequence);
    ASSERT_EQ(audio.playLog().size(), 2u);
    // The last index starts at 0, so the sequence opens with index 1, "b".
    EXPECT_EQ(audio.playLog()[0].clip, "b");
    EXPECT_EQ(audio.playLog()[1].clip, "c");
    EXPECT_EQ(audio.playLog()[0].source, "UI Audio");
    EXPECT_FLOAT_EQ(audio.playLog()[0].volume, 0.3f);

    GameController::Audio = nullptr;
    player.Play2D(ItemSelectionMethod::InSequence);
    EXPECT_EQ(audio.playLog().size(), 2u) << "a scene without the utility stays silent";
    // The index moved from 2 round to 0 although nothing was heard, so the choice is made even
    // without the utility.
    EXPECT_EQ(player.m_LastSoundPlayed, 0);
}

TEST_F(SoundPlayerTest, AnOutOfRangeLastIndexWrapsIntoTheList) {
    player.m_LastSoundPlayed = 7; // 7 mod 3 = 1
    EXPECT_EQ(player.CalculateNextClipToPlay(ItemSelectionMethod::InSequence), 2);
    player.m_LastSoundPlayed = 4; // clip "b"
    // 4 mod 3 is 1, so "b" counts as the last clip. It swaps to index 0 and the draw covers only 1
    // and 2.
    int next = player.CalculateNextClipToPlay(ItemSelectionMethod::RandomlyButExcludeLast);
    EXPECT_EQ(player.m_Sounds[0]->name(), "b") << "the last clip moved to the front, out of the draw";
    EXPECT_GE(next, 1);
    EXPECT_LE(next, 2);
}

} // namespace
} // namespace Emberwild
