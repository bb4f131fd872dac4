/*
 * Plays generated tones on AudioDevice voices and checks their timeline and the sound rendered.
 * With the Loopback and None outputs the tests move time by calling Advance, and a voice ends once
 * that time, scaled by pitch, passes the clip length. The timeline tests run once for each of
 * these outputs, while tests that read lastRenderedPeak build Loopback devices of their own. One
 * more test opens the default system device and checks that playing starts.
 */
#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

using namespace Engine;
using Output = AudioDeviceSettings::Output;

namespace {

// Loopback renders real OpenAL output driven by the game clock; None is the
// fallback without a device. Both must keep the same playback timeline.
class AudioDeviceTimeline : public ::testing::TestWithParam<Output> {
protected:
    AudioDevice device{AudioDeviceSettings{.output = GetParam()}};
    AudioClipPtr clip = AudioClip::Tone("beep", 440.0f, 0.5f);

    // The 1e-4 keeps rounding from adding a frame: 0.2 s takes frames at t = 0, 0.05, 0.1 and
    // 0.15, and a sum just short of 0.2 must not give a fifth.
    void Step(float seconds, float frame = 0.05f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += frame) device.Advance(frame);
    }
};

} // namespace

TEST_P(AudioDeviceTimeline, OutputIsTheOneAskedFor) { EXPECT_EQ(device.output(), GetParam()); }

TEST_P(AudioDeviceTimeline, PlayRunsForTheClipLengthDividedByPitch) {
    auto voice = device.CreateVoice();
    // At pitch 2 the 0.5 s clip is over after 0.25 s, between the two checks.
    device.Play(voice, clip, {.pitch = 2.0f}, "radio", AudioPlayRecord::Kind::Play);
    Step(0.2f);
    EXPECT_TRUE(device.IsPlaying(voice));
    Step(0.1f); // 0.3 s at double speed is past the 0.5 s clip
    EXPECT_FALSE(device.IsPlaying(voice));
}

TEST_P(AudioDeviceTimeline, LoopKeepsPlayingAndStopEndsIt) {
    auto voice = device.CreateVoice();
    device.Play(voice, clip, {.loop = true}, "", AudioPlayRecord::Kind::Play);
    // Over twice the clip's length, so it has wrapped. The Stop below takes effect without another
    // Advance.
    Step(1.2f);
    EXPECT_TRUE(device.IsPlaying(voice));
    device.Stop(voice);
    EXPECT_FALSE(device.IsPlaying(voice));
}

TEST_P(AudioDeviceTimeline, PlayLogRecordsClampedValuesOfEveryPlay) {
    auto voice = device.CreateVoice();
    device.Play(voice, clip, {.volume = 3.0f, .pitch = 1.25f, .position = {1, 2, 3}, .spatialBlend = 1.0f}, "axe",
                AudioPlayRecord::Kind::OneShot);
    // The volumes 3 and -1 are logged as 1 and 0. A second Play on the same voice still adds its
    // own record.
    device.Play(voice, clip, {.volume = -1.0f}, "axe", AudioPlayRecord::Kind::OneShot);
    ASSERT_EQ(device.playLog().size(), 2u);
    const AudioPlayRecord& first = device.playLog()[0];
    EXPECT_EQ(first.clip, "beep");
    EXPECT_EQ(first.source, "axe");
    EXPECT_EQ(first.kind, AudioPlayRecord::Kind::OneShot);
    EXPECT_FLOAT_EQ(first.volume, 1.0f);
    EXPECT_FLOAT_EQ(first.pitch, 1.25f);
    EXPECT_EQ(first.position, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(device.playLog()[1].volume, 0.0f);
}

TEST_P(AudioDeviceTimeline, DestroyedVoiceAndNullClipAreIgnored) {
    auto voice = device.CreateVoice();
    device.DestroyVoice(voice);
    device.Play(voice, clip, {}, "", AudioPlayRecord::Kind::Play);
    // Neither this call nor the one on the destroyed voice may leave a record.
    device.Play(device.CreateVoice(), nullptr, {}, "", AudioPlayRecord::Kind::Play);
    EXPECT_FALSE(device.IsPlaying(voice));
    EXPECT_TRUE(device.playLog().empty());
}

TEST_P(AudioDeviceTimeline, PausingEverythingHoldsEveryVoiceAndResumeKeepsOwnPauses) {
    auto running = device.CreateVoice();
    auto ownPause = device.CreateVoice();
    device.Play(running, clip, {}, "", AudioPlayRecord::Kind::Play);
    device.Play(ownPause, clip, {}, "", AudioPlayRecord::Kind::Play);
    // Paused before any Advance, so its playback time has to stay at 0 to the end.
    device.Pause(ownPause, true);
    Step(0.2f);
    device.SetAllPaused(true);
    // A voice started during the global pause is held as well and begins its clip on resume.
    auto startedPaused = device.CreateVoice();
    device.Play(startedPaused, clip, {}, "", AudioPlayRecord::Kind::Play);
    Step(2.0f); // far past the clip's length, but held
    device.SetAllPaused(false);
    EXPECT_TRUE(device.IsPlaying(running));
    EXPECT_TRUE(device.IsPlaying(startedPaused));
    EXPECT_NEAR(device.PlaybackTime(running), 0.2f, 0.06f);
    // The first voice goes from 0.2 to 0.6 s and is over; startedPaused has had only 0.4 s of its
    // 0.5 and still plays.
    Step(0.4f);
    EXPECT_FALSE(device.IsPlaying(running)) << "0.6 s of a 0.5 s clip once resumed";
    EXPECT_TRUE(device.IsPlaying(startedPaused));
    EXPECT_NEAR(device.PlaybackTime(ownPause), 0.0f, 0.06f) << "its own pause outlasts the resume";
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioDeviceTimeline, ::testing::Values(Output::Loopback, Output::None));

TEST(AudioDeviceLoopback, RendersSoundOnlyWhileAudibleAndMasterVolumeScalesIt) {
    AudioDevice device{AudioDeviceSettings{.output = Output::Loopback}};
    // Ends the test here if loopback did not open, because the peaks below need rendered output.
    ASSERT_EQ(device.output(), Output::Loopback);
    auto voice = device.CreateVoice();
    device.Play(voice, AudioClip::Tone("tone", 440.0f, 2.0f, 22050, 0.8f), {.loop = true}, "",
                AudioPlayRecord::Kind::Play);
    device.Advance(0.1f);
    // Kept as the reference: the later check is a ratio, so it does not hang on the tone's exact
    // level.
    float full = device.lastRenderedPeak();
    EXPECT_GT(full, 0.2f);
    device.SetMasterVolume(0.25f);
    device.Advance(0.1f); // gain changes are faded in over the first block
    device.Advance(0.1f);
    EXPECT_NEAR(device.lastRenderedPeak(), full * 0.25f, full * 0.1f);
    device.Stop(voice);
    device.Advance(0.1f);
    EXPECT_FLOAT_EQ(device.lastRenderedPeak(), 0.0f);
}

TEST(AudioDeviceLoopback, NothingSoundsWhileEverythingIsPaused) {
    AudioDevice device{AudioDeviceSettings{.output = Output::Loopback}};
    auto voice = device.CreateVoice();
    device.Play(voice, AudioClip::Tone("tone", 440.0f, 2.0f, 22050, 0.8f), {.loop = true}, "",
                AudioPlayRecord::Kind::Play);
    device.Advance(0.1f);
    EXPECT_GT(device.lastRenderedPeak(), 0.2f);
    device.SetAllPaused(true);
    // Two blocks, so that the peak read is from one rendered wholly under the pause.
    device.Advance(0.1f);
    device.Advance(0.1f);
    EXPECT_FLOAT_EQ(device.lastRenderedPeak(), 0.0f);
    device.SetAllPaused(false);
    device.Advance(0.1f);
    EXPECT_GT(device.lastRenderedPeak(), 0.2f);
}

TEST(AudioDeviceLoopback, DistantPositionedVoiceIsQuieterThanAFlatOne) {
    AudioDevice device{AudioDeviceSettings{.output = Output::Loopback}};
    auto clip = AudioClip::Tone("tone", 440.0f, 2.0f, 22050, 0.8f);
    auto voice = device.CreateVoice();
    // The position is the same in both halves; raising spatialBlend from 0 to 1 is what lets
    // distance lower the level.
    device.Play(voice, clip, {.loop = true, .position = {0, 0, 40}, .spatialBlend = 0.0f}, "",
                AudioPlayRecord::Kind::Play);
    device.Advance(0.1f);
    float flat = device.lastRenderedPeak();
    device.Update(voice,
                  {.loop = true, .position = {0, 0, 40}, .spatialBlend = 1.0f, .minDistance = 1, .maxDistance = 100});
    device.Advance(0.1f);
    device.Advance(0.1f);
    EXPECT_LT(device.lastRenderedPeak(), flat * 0.2f);
}

TEST(AudioDeviceSystem, DefaultDeviceOpensOnTheNullDriver) {
    // Tests run with ALSOFT_DRIVERS=null: a real device that plays silently.
    AudioDevice device;
    // Default settings must give System and not the None fallback, so this fails where OpenAL
    // finds no device to open.
    EXPECT_EQ(device.output(), Output::System);
    auto voice = device.CreateVoice();
    device.Play(voice, AudioClip::Tone("t", 440, 1.0f), {}, "", AudioPlayRecord::Kind::Play);
    EXPECT_TRUE(device.IsPlaying(voice));
}

TEST(AudioDeviceLoopback, TwoDevicesAliveAtOnceKeepTheirOwnVoices) {
    AudioDevice first{AudioDeviceSettings{.output = Output::Loopback}};
    // OpenAL calls act on the current context, by default one for the whole process, and this
    // device is opened before the first one is used. The calls are interleaved so that one landing
    // on the other device's context would show up as a wrong peak or playing state.
    AudioDevice second{AudioDeviceSettings{.output = Output::Loopback}};
    auto tone = AudioClip::Tone("tone", 440.0f, 2.0f, 22050, 0.8f);
    auto a = first.CreateVoice();
    first.Play(a, tone, {.loop = true}, "", AudioPlayRecord::Kind::Play);
    auto b = second.CreateVoice();
    second.Play(b, tone, {}, "", AudioPlayRecord::Kind::Play);
    second.Stop(b);
    first.Advance(0.1f);
    second.Advance(0.1f);
    EXPECT_GT(first.lastRenderedPeak(), 0.2f);
    EXPECT_FLOAT_EQ(second.lastRenderedPeak(), 0.0f);
    EXPECT_TRUE(first.IsPlaying(a));
    EXPECT_FALSE(second.IsPlaying(b));
}
