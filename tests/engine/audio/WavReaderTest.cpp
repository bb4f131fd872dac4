/*
 * These tests build WAV files in memory, chunk by chunk, and check that the reader either decodes
 * them to 16-bit samples or refuses them with a reason. A WavLayout describes the header fields
 * and sample bytes, FmtChunk and DataChunk serialise it, and Riff wraps the chunks in any order
 * given, so that a test can also produce files that break the format. The AudioClip tests cover
 * the layer above, where a refusal becomes a null clip and a logged warning.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavReader.h"

#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <cstring>
#include <vector>

using namespace Engine;

namespace {

// The defaults give a 16-bit mono PCM file of two frames. Nothing derives one field from another:
// a test that changes channels or bits must set blockAlign to channels x bits / 8 itself, unless
// the mismatch is what it tests.
struct WavLayout {
    std::uint16_t format = 1, channels = 1, bits = 16, blockAlign = 2;
    std::uint32_t rate = 22050;
    std::vector<std::uint8_t> data = {0x00, 0x40, 0x00, 0xC0}; // +0.5, -0.5 in 16-bit
};

// WAV numbers are little-endian, so the low byte goes first: 0x1234 is written as 0x34, 0x12.
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}
// Writes exactly four characters and no terminator, so shorter tags need their padding spelled
// out, as in "fmt ".
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}
// Byte by byte: g++ 12 at -O2 misreads range inserts into fresh vectors as overflows.
void Append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& from) {
    for (std::uint8_t v : from) to.push_back(v);
}

std::vector<std::uint8_t> FmtChunk(const WavLayout& s) {
    std::vector<std::uint8_t> b;
    PutTag(b, "fmt ");
    // The chunk size counts only the fields after it: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
    Put32(b, 16);
    Put16(b, s.format);
    Put16(b, s.channels);
    Put32(b, s.rate);
    // Bytes per second; the defaults give 22050 x 2 = 44100.
    Put32(b, s.rate * s.blockAlign);
    Put16(b, s.blockAlign);
    Put16(b, s.bits);
    return b;
}

std::vector<std::uint8_t> DataChunk(const WavLayout& s) {
    std::vector<std::uint8_t> b;
    PutTag(b, "data");
    Put32(b, static_cast<std::uint32_t>(s.data.size()));
    Append(b, s.data);
    return b;
}

std::vector<std::uint8_t> Riff(std::vector<std::vector<std::uint8_t>> chunks) {
    std::vector<std::uint8_t> body;
    PutTag(body, "WAVE");
    for (auto& c : chunks) Append(body, c);
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    // The RIFF size leaves out the tag and the size field themselves. For the default layout it is
    // 4 for "WAVE", 24 for the format chunk and 12 for the data chunk, 40 in all.
    Put32(b, static_cast<std::uint32_t>(body.size()));
    Append(b, body);
    return b;
}

std::vector<std::uint8_t> Wav(const WavLayout& s) { return Riff({FmtChunk(s), DataChunk(s)}); }

} // namespace

TEST(WavReader, DecodesEachSupportedSampleFormatToSixteenBit) {
    WavLayout pcm16;
    // 8-bit WAV samples are unsigned with silence at 128, so 192 is +64/128 = +0.5 and 64 is -0.5.
    WavLayout pcm8{.bits = 8, .blockAlign = 1, .data = {192, 64}};
    float plus = 0.5f, minus = -0.5f;
    // Format 3 is IEEE float. The eight bytes are reserved here and filled by the two copies
    // below.
    WavLayout f32{.format = 3, .bits = 32, .blockAlign = 4, .data = std::vector<std::uint8_t>(8)};
    std::memcpy(f32.data.data(), &plus, 4);
    std::memcpy(f32.data.data() + 4, &minus, 4);
    for (const WavLayout& layout : {pcm16, pcm8, f32}) {
        WavData out;
        std::string error;
        ASSERT_TRUE(WavReader::Decode(Wav(layout), out, error)) << error;
        ASSERT_EQ(out.samples.size(), 2u) << "bits " << layout.bits;
        // Half of full scale is 16384 or 16383.5, depending on whether the scale is 32768 or
        // 32767; the tolerance accepts either.
        EXPECT_NEAR(out.samples[0], 16384, 130) << "bits " << layout.bits;
        EXPECT_NEAR(out.samples[1], -16384, 130) << "bits " << layout.bits;
        EXPECT_EQ(out.frequency, 22050);
    }
}

TEST(WavReader, SkipsUnknownChunksIncludingOddSizedPadding) {
    WavLayout layout;
    std::vector<std::uint8_t> list;
    PutTag(list, "LIST");
    // The size says 3 although four bytes follow, because RIFF pads chunks to an even length
    // without counting the pad. A reader that did not skip it would look for the next tag one byte
    // early.
    Put32(list, 3);
    Append(list, {'a', 'b', 'c', 0}); // 3 bytes + 1 pad byte
    WavData out;
    std::string error;
    ASSERT_TRUE(WavReader::Decode(Riff({list, FmtChunk(layout), DataChunk(layout)}), out, error)) << error;
    EXPECT_EQ(out.samples.size(), 2u);
}

TEST(WavReader, RejectsMalformedFilesWithAReason) {
    WavLayout layout;
    auto truncated = Wav(layout);
    // The data chunk still declares 4 bytes, but only one is left.
    truncated.erase(truncated.end() - 3, truncated.end()); // data chunk claims more than the file holds
    auto hugeChunk = Wav(layout);
    // The format chunk's size sits at bytes 16 to 19, after the 12-byte RIFF header and the 4-byte
    // "fmt " tag. At this value, adding it to an offset in 32 bits would wrap around and could
    // pass a bounds check.
    hugeChunk[16] = 0xFF;
    hugeChunk[17] = 0xFF;
    hugeChunk[18] = 0xFF;
    hugeChunk[19] = 0xFF; // fmt size 4 GB
    // The alignment matches the channel count here (3 x 2 bytes), so the channel count itself is
    // what gets refused. The 24-bit layout below is kept consistent for the same reason.
    WavLayout threeChannels{.channels = 3, .blockAlign = 6};
    WavLayout badAlign{.blockAlign = 4};
    WavLayout adpcm{.format = 2};
    WavLayout bits24{.bits = 24, .blockAlign = 3};
    WavLayout zeroRate{.rate = 0};
    // One byte is less than the 2-byte frame, so the chunk exists but holds no whole sample.
    WavLayout noFrames{.data = {0x01}};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string errorPart;
    };
    std::vector<Case> cases = {
        {"empty", {}, "RIFF"},
        {"text file", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "RIFF"},
        {"truncated data", truncated, "past the end"},
        {"chunk size overflow", hugeChunk, "past the end"},
        {"data before format", Riff({DataChunk(layout), FmtChunk(layout)}), "before the format"},
        {"no data", Riff({FmtChunk(layout)}), "no data"},
        {"three channels", Wav(threeChannels), "channel"},
        {"block align mismatch", Wav(badAlign), "alignment"},
        {"compressed", Wav(adpcm), "format"},
        {"24-bit", Wav(bits24), "bits"},
        {"zero rate", Wav(zeroRate), "rate"},
        {"less than one frame", Wav(noFrames), "no samples"},
    };
    for (const Case& c : cases) {
        WavData out;
        std::string error;
        EXPECT_FALSE(WavReader::Decode(c.bytes, out, error)) << c.what;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AudioClip, LoadsAWavFileAndLogsOneLinePerRejectedOne) {
    const std::string path = ::testing::TempDir() + "emberwild_clip_test.wav";
    {
        auto bytes = Wav(WavLayout{.channels = 2, .blockAlign = 4});
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before LoadWav opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    auto clip = AudioClip::LoadWav(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), path);
    EXPECT_EQ(clip->channels(), 2);
    // sampleCount counts frames, not single values: 4 data bytes at 4 bytes per stereo frame make
    // one.
    EXPECT_EQ(clip->sampleCount(), 1);
    std::remove(path.c_str());

    LogCapture log;
    std::vector<std::uint8_t> junk(64, 0x7F);
    EXPECT_EQ(AudioClip::ParseWav("junk", junk), nullptr);
    EXPECT_EQ(AudioClip::LoadWav("/nonexistent/dir/sound.wav"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'junk' rejected: not a RIFF/WAVE file"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "cannot open '/nonexistent/dir/sound.wav'"), 1);
}

TEST(AudioClip, FromSamplesClampsAndComputesLength) {
    std::vector<float> samples = {2.0f, -2.0f, 0.0f, 1.0f};
    auto stereo = AudioClip::FromSamples("s", samples, 2, 4);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->pcm()[0], 32767);
    // Clamping to -1 before scaling by 32767 makes the lowest value -32767, not -32768.
    EXPECT_EQ(stereo->pcm()[1], -32767);
    EXPECT_EQ(stereo->sampleCount(), 2);
    // Four values over two channels are 2 frames, which last 0.5 s at 4 frames per second.
    EXPECT_FLOAT_EQ(stereo->length(), 0.5f);
    // Three values cannot fill whole stereo frames.
    EXPECT_EQ(AudioClip::FromSamples("odd", std::vector<float>{1, 2, 3}, 2, 4), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("rate", samples, 1, 0), nullptr);
}

TEST(WavReader, MutatedFilesNeverReadOutOfBounds) {
    // Run under the address sanitizer: every corrupted header must be
    // refused or decoded within the buffer.
    WavLayout layout{.data = std::vector<std::uint8_t>(64, 0x10)};
    const std::vector<std::uint8_t> valid = Wav(layout);
    // The fixed seed and the wrapping 32-bit arithmetic give the same files in every run, so a
    // failure can be reproduced.
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes = valid;
        // One to four bytes are overwritten per round, and every fifth round also cuts the file to
        // a random shorter length, possibly zero.
        for (int k = 0; k < 1 + round % 4; ++k) bytes[next() % bytes.size()] = static_cast<std::uint8_t>(next());
        if (round % 5 == 0) bytes.resize(next() % bytes.size());
        WavData out;
        std::string error;
        if (WavReader::Decode(bytes, out, error)) {
            ++accepted;
            EXPECT_FALSE(out.samples.empty());
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    EXPECT_GT(accepted, 0); // mutations inside the samples still decode
}
