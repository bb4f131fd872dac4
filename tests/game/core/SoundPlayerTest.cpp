#include "game/core/SoundPlayer.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "game/core/AudioUtils.h"
#include "game/core/GameController.h"
#include "game/core/Random.h"

namespace Emberwild {
namespace {

using Engine::AudioPlayRecord;

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(11);
        for (const char* name : {"a", "b", "c"}) clips.push_back(Engine::AudioClip::Tone(name, 440, 0.1f));
        auto* utility = Engine::GameObject::Create("Audio");
        auto* source2D = Engine::GameObject::Create("UI Audio")->AddComponent<Engine::AudioSource>();
        GameController::Audio = utility->AddComponent<AudioUtils>(source2D);
    }
    void TearDown() override { GameController::Audio = nullptr; }

    SoundPlayer With(std::size_t count) {
        SoundPlayer player;
        player.m_Sounds.assign(clips.begin(), clips.begin() + static_cast<std::ptrdiff_t>(count));
        return player;
    }
    std::vector<std::string> Played(std::size_t from = 0) const {
        std::vector<std::string> names;
        for (std::size_t i = from; i < audio.playLog().size(); ++i) names.push_back(audio.playLog()[i].clip);
        return names;
    }

    Engine::HeadlessLoop loop;
    Engine::AudioSystem& audio = loop.world().AddSystem<Engine::AudioSystem>(
        Engine::AudioDeviceSettings{.output = Engine::AudioDeviceSettings::Output::Loopback});
    std::vector<Engine::AudioClipPtr> clips;
    Engine::AudioSource* source = Engine::GameObject::Create("Axe")->AddComponent<Engine::AudioSource>();
};

TEST_F(SoundPlayerTest, InSequenceStartsAtOneForEveryKindOfPlay) {
    SoundPlayer onSource = With(3), atPoint = With(3), flat = With(3);
    for (int i = 0; i < 4; ++i) {
        onSource.Play(ItemSelectionMethod::InSequence, source);
        atPoint.PlayAtPosition(ItemSelectionMethod::InSequence, Engine::Vector3(1, 0, 0));
        flat.Play2D(ItemSelectionMethod::InSequence);
    }
    EXPECT_EQ(Played(), (std::vector<std::string>{"b", "b", "b", "c", "c", "c", "a", "a", "a", "b", "b", "b"}));
    const AudioPlayRecord& positioned = audio.playLog()[1];
    EXPECT_EQ(positioned.kind, AudioPlayRecord::Kind::AtPoint);
    EXPECT_EQ(positioned.position, Engine::Vector3(1, 0, 0));
    EXPECT_EQ(audio.playLog()[2].source, "UI Audio");
}

TEST_F(SoundPlayerTest, ExcludingTheLastNeverRepeatsAClip) {
    for (std::size_t count : {2u, 3u}) {
        SoundPlayer player = With(count);
        std::size_t from = audio.playLog().size();
        for (int i = 0; i < 60; ++i) player.Play(ItemSelectionMethod::RandomlyButExcludeLast, source);
        auto played = Played(from);
        for (std::size_t i = 1; i < played.size(); ++i) ASSERT_NE(played[i], played[i - 1]) << "play " << i;
        if (count != 2) continue;
        for (std::size_t i = 2; i < played.size(); ++i) {
            EXPECT_EQ(played[i], played[i - 2]) << "two clips alternate";
        }
    }
}

TEST_F(SoundPlayerTest, OneClipAlwaysPlaysWhateverTheMethod) {
    SoundPlayer player = With(1);
    for (auto method : {ItemSelectionMethod::Randomly, ItemSelectionMethod::RandomlyButExcludeLast,
                        ItemSelectionMethod::InSequence, static_cast<ItemSelectionMethod>(7)})
        player.Play(method, source);
    EXPECT_EQ(Played(), (std::vector<std::string>(4, "a")));
}

TEST_F(SoundPlayerTest, AnOutOfRangeLastIndexWrapsIntoTheList) {
    SoundPlayer player = With(3);
    player.m_LastSoundPlayed = 7; // 7 mod 3 = 1
    EXPECT_EQ(player.CalculateNextClipToPlay(ItemSelectionMethod::InSequence), 2);
    player.m_LastSoundPlayed = -1;
    EXPECT_EQ(player.CalculateNextClipToPlay(ItemSelectionMethod::InSequence), 0);
    player.m_LastSoundPlayed = 4;
    int next = player.CalculateNextClipToPlay(ItemSelectionMethod::RandomlyButExcludeLast);
    EXPECT_EQ(player.m_Sounds[0]->name(), "b") << "the clip at 4 mod 3 moved to the front";
    EXPECT_GE(next, 1);
    EXPECT_EQ(player.CalculateNextClipToPlay(static_cast<ItemSelectionMethod>(9)), 0);
}

TEST_F(SoundPlayerTest, VolumeAndPitchAreDrawnFromTheirRanges) {
    SoundPlayer player = With(1);
    player.m_VolumeRange = {0.4f, 0.4f};
    player.m_PitchRange = {1.2f, 1.2f};
    player.Play(ItemSelectionMethod::Randomly, source, 0.5f);
    EXPECT_FLOAT_EQ(audio.playLog().back().volume, 0.2f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.2f) << "the pitch stays on the source";
    player.PlayAtPosition(ItemSelectionMethod::Randomly, Engine::Vector3(), 0.5f);
    EXPECT_FLOAT_EQ(audio.playLog().back().volume, 0.2f);
    EXPECT_FLOAT_EQ(audio.playLog().back().pitch, 1.0f);
}

TEST_F(SoundPlayerTest, NothingPlaysWithoutClipsOrASource) {
    SoundPlayer empty;
    empty.Play(ItemSelectionMethod::Randomly, source);
    empty.PlayAtPosition(ItemSelectionMethod::Randomly, Engine::Vector3());
    empty.Play2D(ItemSelectionMethod::Randomly);
    SoundPlayer player = With(3);
    player.Play(ItemSelectionMethod::InSequence, nullptr);
    EXPECT_EQ(player.m_LastSoundPlayed, 0);
    GameController::Audio = nullptr;
    player.Play2D(ItemSelectionMethod::InSequence); // no audio utility in the scene
    EXPECT_TRUE(audio.playLog().empty());
}

} // namespace
} // namespace Emberwild
