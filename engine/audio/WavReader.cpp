/*
 * Decodes a WAVE file held in memory into interleaved 16-bit samples. Decode walks the chunks in
 * file order, lets ParseFormat check the format chunk, and converts the first data chunk sample by
 * sample, ignoring whatever follows it. The format must come before the data, because frame size
 * and sample type depend on it. The output is written only once a data chunk with at least one
 * whole frame is found, so a failed call leaves it as it was.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {
namespace {

// Bytes are joined lowest first, whatever the host's byte order. The top byte is widened to
// unsigned before the shift, which keeps it out of an int's sign bit.
std::uint32_t ReadU32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

struct Format {
    std::uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t rate = 0;
};

bool ParseFormat(const std::uint8_t* p, std::uint32_t size, Format& f, std::string& error) {
    if (size < 16) {
        error = "format chunk shorter than 16 bytes";
        return false;
    }
    f.tag = ReadU16(p);
    f.channels = ReadU16(p + 2);
    f.rate = ReadU32(p + 4);
    f.blockAlign = ReadU16(p + 12);
    f.bits = ReadU16(p + 14);
    // The extensible header carries the real format in the first two bytes of its sub-format GUID.
    if (f.tag == kFormatExtensible) {
        if (size < 40) {
            error = "extensible format chunk shorter than 40 bytes";
            return false;
        }
        f.tag = ReadU16(p + 24);
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat) {
        error = "unsupported sample format " + std::to_string(f.tag);
        return false;
    }
    if (f.channels < 1 || f.channels > 2) {
        error = "unsupported channel count " + std::to_string(f.channels);
        return false;
    }
    if (f.rate < 1000 || f.rate > 384000) {
        error = "sample rate out of range: " + std::to_string(f.rate);
        return false;
    }
    bool bitsOk = (f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16)) || (f.tag == kFormatFloat && f.bits == 32);
    if (!bitsOk) {
        error = "unsupported bits per sample " + std::to_string(f.bits);
        return false;
    }
    // For 16-bit stereo this must be 2 * 16 / 8 = 4. Decode relies on the match: it divides by
    // blockAlign, which is therefore never zero, and steps through samples by their bit size.
    if (f.blockAlign != f.channels * f.bits / 8) {
        error = "block alignment does not match the format";
        return false;
    }
    return true;
}

std::int16_t ConvertSample(const std::uint8_t* p, const Format& f) {
    // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    if (f.bits == 8) return static_cast<std::int16_t>((int(p[0]) - 128) << 8);
    if (f.bits == 16) return static_cast<std::int16_t>(ReadU16(p));
    std::uint32_t raw = ReadU32(p);
    float v;
    std::memcpy(&v, &raw, sizeof v);
    if (!std::isfinite(v)) v = 0.0f;
    // Clamping keeps the rounded result within 16 bits: 1.0 gives 32767, -1.0 gives -32767, and
    // 2.0 is cut to 32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

bool WavReader::Decode(std::span<const std::uint8_t> bytes, WavData& out, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    Format format;
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        std::uint32_t size = ReadU32(chunk + 4);
        // Subtracting from the bytes left, which the loop condition keeps from going below zero,
        // avoids the overflow that adding an untrusted size to pos could cause.
        if (size > bytes.size() - pos - 8) {
            error = "chunk runs past the end of the file";
            return false;
        }
        const std::uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!ParseFormat(body, size, format, error)) return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data chunk before the format chunk";
                return false;
            }
            // Integer division drops an incomplete last frame: 10 bytes at 4 per frame give 2
            // frames, and the last 2 bytes are ignored.
            std::size_t frames = size / format.blockAlign;
            if (frames == 0) {
                error = "no samples";
                return false;
            }
            std::size_t bytesPerSample = format.bits / 8;
            out.samples.resize(frames * format.channels);
            for (std::size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = ConvertSample(body + i * bytesPerSample, format);
            out.channels = format.channels;
            out.frequency = static_cast<int>(format.rate);
            return true;
        }
        // A 5-byte chunk moves pos by 8 + 5 + 1 = 14; without the pad byte the next header would
        // be read one byte early.
        pos += 8 + std::size_t(size) + (size & 1u); // chunks are padded to even sizes
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

} // namespace Engine
