/*
 * Decodes little-endian fields from a byte span. The fixed-size reads pass through Need() before
 * they touch the bytes, and strings, vectors and nested values are built on them, so one latched
 * error stops whatever follows.
 */
#include "net/protocol/ByteReader.h"

#include <bit>

namespace Net {

// Keeps the first reason, since later faults tend to follow from it. The text must not be empty,
// because Ok() tests for just that.
void ByteReader::Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
}

// Compares with the bytes left and does not add to pos_, so a large n cannot overflow. With 10
// bytes and pos_ at 8, Need(4) finds 2 left and fails at byte 8.
bool ByteReader::Need(std::size_t n) {
    if (!Ok()) return false;
    if (bytes_.size() - pos_ < n) {
        Fail("truncated at byte " + std::to_string(pos_));
        return false;
    }
    return true;
}

std::uint8_t ByteReader::U8() {
    if (!Need(1)) return 0;
    return bytes_[pos_++];
}

std::uint16_t ByteReader::U16() {
    if (!Need(2)) return 0;
    // Low byte first: 0x34 0x12 gives 0x1234.
    const auto v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

std::uint32_t ByteReader::U32() {
    if (!Need(4)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
}

std::uint64_t ByteReader::U64() {
    if (!Need(8)) return 0;
    std::uint64_t v = 0;
    // Widened before the shift, which an int could not take beyond 31 bits.
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 8;
    return v;
}

float ByteReader::F32() { return std::bit_cast<float>(U32()); }

bool ByteReader::Bool() {
    const auto b = U8();
    // Other bytes are refused, so each bool has exactly one encoding.
    if (b > 1) Fail("bool byte " + std::to_string(b));
    return b == 1;
}

std::string ByteReader::String() {
    const auto n = U16();
    // If the length itself was cut off, n is 0 and Need() still fails on the latched error.
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return s;
}

// Reads a tag and then its payload. A payload that breaks off still yields a value, with zeros for
// what was missing, so callers must check Ok().
Value ByteReader::ReadValue(int depth) {
    const auto tag = U8();
    if (!Ok()) return {};
    switch (static_cast<ValueType>(tag)) {
    case ValueType::Int: return I32();
    case ValueType::Long: return I64();
    case ValueType::Float: return F32();
    case ValueType::Bool: return Bool();
    case ValueType::String: return String();
    case ValueType::Vector2: {
        const float x = F32();
        const float y = F32();
        return Engine::Vector2{x, y};
    }
    case ValueType::Vector3: {
        const float x = F32();
        const float y = F32();
        const float z = F32();
        return Engine::Vector3{x, y, z};
    }
    case ValueType::Quaternion: {
        const float x = F32();
        const float y = F32();
        const float z = F32();
        const float w = F32();
        return Engine::Quaternion{x, y, z, w};
    }
    case ValueType::Array: {
        // The outermost array is at depth 0, so eight may nest and the ninth is refused.
        if (depth >= kMaxValueDepth) {
            Fail("arrays nested deeper than " + std::to_string(kMaxValueDepth));
            return {};
        }
        const auto n = U16();
        // Each element takes at least its tag byte: a count the packet cannot
        // hold is refused before anything is reserved for it.
        if (n > Remaining()) {
            Fail("array of " + std::to_string(n) + " elements in " + std::to_string(Remaining()) + " bytes");
            return {};
        }
        ValueArray items;
        items.reserve(n);
        for (std::uint16_t i = 0; i < n && Ok(); ++i) items.push_back(ReadValue(depth + 1));
        return items;
    }
    }
    Fail("unknown value tag " + std::to_string(tag));
    return {};
}

} // namespace Net
