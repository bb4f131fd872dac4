/*
 * Both directions push the input through a 32-bit buffer, newest bits lowest, while `bits` counts
 * those not yet written out. Encode cuts the stream into 6-bit characters, Decode into bytes, and
 * Decode drops what it has built as soon as the text proves invalid.
 */
#include "base/codec/Base64Url.h"

#include <cstdint>

namespace Base::Base64Url {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int DecodeChar(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

} // namespace

std::string Encode(std::string_view bytes) {
    std::string out;
    // Rounds 4n/3 up: one byte needs (4 + 2) / 3 = 2 characters.
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kAlphabet[(buffer >> bits) & 0x3F]);
        }
    }
    // Pads the last bits with zeros on the right: 0xFF gives '_' and leaves 11, which becomes
    // 110000 = 48, 'w'.
    if (bits > 0) out.push_back(kAlphabet[(buffer << (6 - bits)) & 0x3F]);
    return out;
}

std::optional<std::string> Decode(std::string_view text) {
    // A lone last character would carry 6 bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        const int value = DecodeChar(c);
        if (value < 0) return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // Leftover bits must be zero, otherwise two texts would decode to the same
    // bytes and an altered token could still verify.
    if ((buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

} // namespace Base::Base64Url
