/*
 * These tests run audio sources against a loopback output inside a headless loop, so clip time
 * moves only when frames are stepped and the ends of sounds can be asserted exactly. A source's
 * plays go to the audio system, whose play log shows what was requested, while isPlaying and the
 * rendered peak show what came of it. The last test uses a world without the audio system, where
 * the same calls must do nothing.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Loopback output: playback advances exactly with the stepped frames.
class AudioSourceTest : public ::testing::Test {
protected:
    HeadlessLoop loop;
    // Declaration order matters here: the system is added to the world owned by loop, and source
    // below is added to axe, so each must be initialised after the member it uses.
    AudioSystem& audio =
        loop.world().AddSystem<AudioSystem>(AudioDeviceSettings{.output = AudioDeviceSettings::Output::Loopback});
    AudioClipPtr halfSecond = AudioClip::Tone("chop", 440.0f, 0.5f);
    GameObject* axe = GameObject::Create("Axe");
    AudioSource* source = axe->AddComponent<AudioSource>();

    void Seconds(double s) { loop.StepSeconds(s, 0.02); }
};

} // namespace

TEST_F(AudioSourceTest, OneShotIsLoggedWithTheSourcePitchAndScaledVolume) {
    source->SetPitch(1.5f);
    source->SetVolume(0.8f);
    source->PlayOneShot(halfSecond, 0.5f);
    ASSERT_EQ(audio.playLog().size(), 1u);
    const AudioPlayRecord& r = audio.playLog()[0];
    EXPECT_EQ(r.clip, "chop");
    EXPECT_EQ(r.source, "Axe");
    EXPECT_EQ(r.kind, AudioPlayRecord::Kind::OneShot);
    EXPECT_FLOAT_EQ(r.pitch, 1.5f);
    // The logged volume is the source's volume times the one-shot's scale: 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(r.volume, 0.4f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndFollowAPitchChange) {
    source->PlayOneShot(halfSecond);
    Seconds(0.1);
    source->PlayOneShot(halfSecond);
    EXPECT_TRUE(source->isPlaying());
    source->SetPitch(2.0f); // both now end 0.2 s of clip time sooner
    // The first one-shot has now played 0.1 s + 0.16 s x 2 = 0.42 s of its 0.5 s, so both are
    // still sounding.
    Seconds(0.16);
    EXPECT_TRUE(source->isPlaying());
    Seconds(0.1); // second one-shot: 0.1 s + 0.26 s x 2 > 0.5 s
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.playLog().size(), 2u);
}

TEST_F(AudioSourceTest, PlayLoopStopAndDisable) {
    source->SetClip(halfSecond);
    source->SetLoop(true);
    source->Play();
    // More than two lengths of the 0.5 s clip, so only looping can keep it playing.
    Seconds(1.2);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    source->PlayOneShot(halfSecond);
    // A looping play and a one-shot are both running here, and disabling has to end both.
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    LogCapture log;
    source->Play(); // refused with a warning while disabled
    EXPECT_EQ(log.Count(LogLevel::Warning, "cannot play"), 1);
    EXPECT_EQ(audio.playLog().size(), 3u); // two plays and a one-shot, not the refused one
}

TEST_F(AudioSourceTest, SettingsAreClampedToTheirRanges) {
    source->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    source->SetVolume(-2.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    source->SetSpatialBlend(7.0f);
    EXPECT_FLOAT_EQ(source->spatialBlend(), 1.0f);
    source->SetMinDistance(10.0f);
    // The minimum is already 10, so a maximum of 2 is raised to meet it.
    source->SetMaxDistance(2.0f);
    EXPECT_FLOAT_EQ(source->maxDistance(), 10.0f);
    AudioListener::SetVolume(4.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(0.3f);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.3f);
}

TEST_F(AudioSourceTest, PlayAtPointObjectIsDestroyedAfterItsClipEnds) {
    AudioSource* temporary = AudioSource::PlayClipAtPoint(halfSecond, {3, 0, 4}, 0.7f);
    ASSERT_NE(temporary, nullptr);
    // The Ref turns false once the object is destroyed, so it can be tested after the clip's end,
    // when the raw pointer no longer can. The checks at 0.4 s and 0.6 s sit on either side of the
    // 0.5 s clip.
    Ref<GameObject> object = &temporary->gameObject();
    ASSERT_EQ(audio.playLog().size(), 1u);
    EXPECT_EQ(audio.playLog()[0].kind, AudioPlayRecord::Kind::AtPoint);
    EXPECT_EQ(audio.playLog()[0].position, Vector3(3, 0, 4));
    EXPECT_FLOAT_EQ(audio.playLog()[0].volume, 0.7f);
    EXPECT_FLOAT_EQ(audio.playLog()[0].spatialBlend, 1.0f);
    Seconds(0.4);
    EXPECT_TRUE(object);
    Seconds(0.2);
    EXPECT_FALSE(object);
    LogCapture log;
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {}), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(AudioSourceTest, PositionedSourceIsHeardFromTheActiveListener) {
    auto loud = AudioClip::Tone("hum", 220.0f, 5.0f, 22050, 0.8f);
    GameObject* camera = GameObject::Create("Camera");
    camera->AddComponent<AudioListener>();
    axe->transform().SetPosition({0, 0, 60});
    source->SetClip(loud);
    source->SetSpatialBlend(1.0f);
    source->SetLoop(true);
    source->Play();
    Seconds(0.2);
    float far = audio.device().lastRenderedPeak();
    // The distance drops from 60 to 1, which must raise the peak more than fivefold.
    camera->transform().SetPosition({0, 0, 59});
    Seconds(0.2);
    EXPECT_GT(audio.device().lastRenderedPeak(), far * 5.0f);
}

TEST(AudioSourceWithoutAudio, PlaysNothingAndNeverFails) {
    HeadlessLoop loop; // no audio module, as on the dedicated server
    auto* source = GameObject::Create("Silent")->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Tone("t", 440, 0.1f));
    source->Play();
    source->PlayOneShot(source->clip());
    loop.Step(3);
    EXPECT_FALSE(source->isPlaying());
}
