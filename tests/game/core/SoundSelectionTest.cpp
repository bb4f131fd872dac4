/*
 * Checks which clip a SoundPlayer picks under each selection method, and with what volume and
 * pitch it plays. The tests call Play, PlayAtPosition and Play2D on small sets of named clips and
 * then read the device's log, which lists the clips in the order they were played. The player
 * remembers its last index between calls, so results depend on the calls before and each test
 * builds new players.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/util/Random.h"
#include "game/core/SoundPlayer.h"

namespace Emberwild {
namespace {

struct SoundSelectionTest : ::testing::Test {
    // Seeds the shared generator for each test, so the draws do not depend on which tests ran
    // earlier.
    SoundSelectionTest() { Engine::Random::InitState(11); }

    SoundPlayer WithClips(std::initializer_list<const char*> names) {
        SoundPlayer player;
        for (const char* name : names) player.m_Sounds.push_back(Engine::AudioClip::Tone(name, 440.0f, 0.05f));
        return player;
    }
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> names;
        for (const Engine::AudioPlayRecord& r : audio.playLog()) names.push_back(r.clip);
        return names;
    }

    Engine::HeadlessLoop loop;
    Engine::AudioSystem& audio = loop.world().AddSystem<Engine::AudioSystem>(
        Engine::AudioDeviceSettings{.output = Engine::AudioDeviceSettings::Output::Loopback});
    Engine::AudioSource* source = Engine::GameObject::Create("Voice")->AddComponent<Engine::AudioSource>();
};

TEST_F(SoundSelectionTest, InSequenceStartsAtTheSecondClipForEveryKindOfPlay) {
    SoundPlayer steps = WithClips({"a", "b", "c"});
    // The remembered index starts at 0 and moves before playing, giving 1, 2, 0, 1. All three
    // kinds of play advance the same index.
    steps.Play(ItemSelectionMethod::InSequence, source, 1.0f);
    steps.PlayAtPosition(ItemSelectionMethod::InSequence, {1, 2, 3}, 1.0f);
    steps.Play2D(ItemSelectionMethod::InSequence, source);
    steps.Play(ItemSelectionMethod::InSequence, source, 1.0f);
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"b", "c", "a", "b"}));
}

TEST_F(SoundSelectionTest, OneClipAlwaysPlaysWhateverTheMethod) {
    SoundPlayer single = WithClips({"only"});
    // With one clip there is nothing to choose, so even a method value cast from 7 gives index 0.
    for (auto method : {ItemSelectionMethod::Randomly, ItemSelectionMethod::RandomlyButExcludeLast,
                        ItemSelectionMethod::InSequence, static_cast<ItemSelectionMethod>(7)})
        EXPECT_EQ(single.CalculateNextClipToPlay(method), 0);
}

TEST_F(SoundSelectionTest, ExcludingTheLastNeverRepeatsAndAlternatesBetweenTwo) {
    SoundPlayer screams = WithClips({"x", "y", "z"});
    for (int i = 0; i < 60; ++i) screams.Play(ItemSelectionMethod::RandomlyButExcludeLast, source, 1.0f);
    std::vector<std::string> played = PlayedClips();
    // Begins at 1 because each clip is compared with the one before it.
    for (std::size_t i = 1; i < played.size(); ++i) ASSERT_NE(played[i], played[i - 1]) << i;

    // Without this the sixty earlier plays would still stand in front of the six compared below.
    audio.device().ClearPlayLog();
    SoundPlayer pair = WithClips({"p", "q"});
    // Leaving out the last of two clips leaves only one. The last index starts at 0, "p", so "q"
    // comes first; "q" then moves to the front and "p" is the only one left to draw.
    for (int i = 0; i < 6; ++i) pair.Play2D(ItemSelectionMethod::RandomlyButExcludeLast, source);
    played = PlayedClips();
    EXPECT_EQ(played, (std::vector<std::string>{"q", "p", "q", "p", "q", "p"}));
}

TEST_F(SoundSelectionTest, PlayDrawsVolumeAndPitchFromTheRanges) {
    SoundPlayer hits = WithClips({"hit"});
    hits.m_VolumeRange = {0.4f, 0.4f};
    hits.m_PitchRange = {1.2f, 1.2f};
    // The volume argument scales the drawn value: 0.5 * 0.4 = 0.2.
    hits.Play(ItemSelectionMethod::Randomly, source, 0.5f);
    ASSERT_EQ(audio.playLog().size(), 1u);
    EXPECT_FLOAT_EQ(audio.playLog()[0].volume, 0.2f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.2f); // stays on the source

    hits.Play(ItemSelectionMethod::Randomly, nullptr, 1.0f);         // no source: nothing
    SoundPlayer().Play(ItemSelectionMethod::Randomly, source, 1.0f); // no clips: nothing
    // Still 1, so neither of the two calls above reached the device.
    EXPECT_EQ(audio.playLog().size(), 1u);
}

} // namespace
} // namespace Emberwild
