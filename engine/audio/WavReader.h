#pragma once
// RIFF/WAVE decoding with every size checked against the buffer, so a
// truncated or hostile file gives an error text instead of a read past the end.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct WavData {
    std::vector<std::int16_t> samples; // interleaved
    int channels = 0;
    int frequency = 0; // Hz
};

class WavReader {
public:
    // Returns false and sets `error` for anything that is not a playable
    // PCM 8/16-bit or float 32-bit file with 1 or 2 channels.
    static bool Decode(std::span<const std::uint8_t> bytes, WavData& out, std::string& error);
};

} // namespace Engine
