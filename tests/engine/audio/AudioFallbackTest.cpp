// Its own binary: OpenAL reads ALSOFT_DRIVERS once, at the first call in the
// process, so naming no real backend here stands for a machine where no
// sound device can be opened.
#include "engine/audio/AudioDevice.h"
#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Engine;

TEST(AudioDeviceFallback, NoDeviceMeansNoSoundWithOneWarningAndPlaybackStillTimed) {
    ::setenv("ALSOFT_DRIVERS", "nosuchdriver", 1);
    LogCapture log;
    AudioDevice device;
    EXPECT_EQ(device.output(), AudioDeviceSettings::Output::None);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "without sound"), 1);
    auto voice = device.CreateVoice();
    device.Play(voice, AudioClip::Tone("t", 440.0f, 0.2f), {}, "src", AudioPlayRecord::Kind::Play);
    EXPECT_TRUE(device.IsPlaying(voice));
    device.Advance(0.25f);
    EXPECT_FALSE(device.IsPlaying(voice));
    EXPECT_EQ(device.playLog().size(), 1u);
}
