#include "engine/audio/AudioClip.h"
#include "engine/audio/WavReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Engine;

namespace {

struct WavSpec {
    std::uint16_t format = 1, channels = 1, bits = 16, blockAlign = 2;
    std::uint32_t rate = 22050;
    std::vector<std::uint8_t> data = {0x00, 0x40, 0x00, 0xC0}; // +0.5, -0.5 in 16-bit
};

void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) { b.push_back(v & 0xFF); b.push_back(v >> 8); }
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF); }
void PutTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

std::vector<std::uint8_t> FmtChunk(const WavSpec& s) {
    std::vector<std::uint8_t> b;
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, s.format);
    Put16(b, s.channels);
    Put32(b, s.rate);
    Put32(b, s.rate * s.blockAlign);
    Put16(b, s.blockAlign);
    Put16(b, s.bits);
    return b;
}

std::vector<std::uint8_t> DataChunk(const WavSpec& s) {
    std::vector<std::uint8_t> b;
    PutTag(b, "data");
    Put32(b, static_cast<std::uint32_t>(s.data.size()));
    b.insert(b.end(), s.data.begin(), s.data.end());
    return b;
}

std::vector<std::uint8_t> Riff(std::vector<std::vector<std::uint8_t>> chunks) {
    std::vector<std::uint8_t> body;
    PutTag(body, "WAVE");
    for (auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

std::vector<std::uint8_t> Wav(const WavSpec& s) { return Riff({FmtChunk(s), DataChunk(s)}); }

} // namespace

TEST(WavReader, DecodesEachSupportedSampleFormatToSixteenBit) {
    WavSpec pcm16;
    WavSpec pcm8{.bits = 8, .blockAlign = 1, .data = {192, 64}};
    float plus = 0.5f, minus = -0.5f;
    WavSpec f32{.format = 3, .bits = 32, .blockAlign = 4, .data = std::vector<std::uint8_t>(8)};
    std::memcpy(f32.data.data(), &plus, 4);
    std::memcpy(f32.data.data() + 4, &minus, 4);
    for (const WavSpec& spec : {pcm16, pcm8, f32}) {
        WavData out;
        std::string error;
        ASSERT_TRUE(WavReader::Decode(Wav(spec), out, error)) << error;
        ASSERT_EQ(out.samples.size(), 2u) << "bits " << spec.bits;
        EXPECT_NEAR(out.samples[0], 16384, 130) << "bits " << spec.bits;
        EXPECT_NEAR(out.samples[1], -16384, 130) << "bits " << spec.bits;
        EXPECT_EQ(out.frequency, 22050);
    }
}

TEST(WavReader, SkipsUnknownChunksIncludingOddSizedPadding) {
    WavSpec spec;
    std::vector<std::uint8_t> list;
    PutTag(list, "LIST");
    Put32(list, 3);
    list.insert(list.end(), {'a', 'b', 'c', 0}); // 3 bytes + 1 pad byte
    WavData out;
    std::string error;
    ASSERT_TRUE(WavReader::Decode(Riff({list, FmtChunk(spec), DataChunk(spec)}), out, error)) << error;
    EXPECT_EQ(out.samples.size(), 2u);
}

TEST(WavReader, RejectsMalformedFilesWithAReason) {
    WavSpec spec;
    auto truncated = Wav(spec);
    truncated.erase(truncated.end() - 3, truncated.end()); // data chunk claims more than the file holds
    auto hugeChunk = Wav(spec);
    hugeChunk[16] = 0xFF; hugeChunk[17] = 0xFF; hugeChunk[18] = 0xFF; hugeChunk[19] = 0xFF; // fmt size 4 GB
    WavSpec threeChannels{.channels = 3, .blockAlign = 6};
    WavSpec badAlign{.blockAlign = 4};
    WavSpec adpcm{.format = 2};
    WavSpec bits24{.bits = 24, .blockAlign = 3};
    WavSpec zeroRate{.rate = 0};
    WavSpec noFrames{.data = {0x01}};
    struct Case { const char* what; std::vector<std::uint8_t> bytes; std::string errorPart; };
    std::vector<Case> cases = {
        {"empty", {}, "RIFF"},
        {"text file", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "RIFF"},
        {"truncated data", truncated, "past the end"},
        {"chunk size overflow", hugeChunk, "past the end"},
        {"data before format", Riff({DataChunk(spec), FmtChunk(spec)}), "before the format"},
        {"no data", Riff({FmtChunk(spec)}), "no data"},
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

TEST(AudioClip, RejectedWavGivesNoClipAndMissingFileDoesNotThrow) {
    std::vector<std::uint8_t> junk(64, 0x7F);
    EXPECT_EQ(AudioClip::ParseWav("junk", junk), nullptr);
    EXPECT_EQ(AudioClip::LoadWav("/nonexistent/dir/sound.wav"), nullptr);
}

TEST(AudioClip, FromSamplesClampsAndComputesLength) {
    std::vector<float> samples = {2.0f, -2.0f, 0.0f, 1.0f};
    auto stereo = AudioClip::FromSamples("s", samples, 2, 4);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->pcm()[0], 32767);
    EXPECT_EQ(stereo->pcm()[1], -32767);
    EXPECT_EQ(stereo->sampleCount(), 2);
    EXPECT_FLOAT_EQ(stereo->length(), 0.5f);
    EXPECT_EQ(AudioClip::FromSamples("odd", std::vector<float>{1, 2, 3}, 2, 4), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("rate", samples, 1, 0), nullptr);
}
