/*
 * Appends fields to a byte vector, low byte first, with the integers built up from U8().
 * WriteValue() must stay in step with ByteReader::ReadValue(), which expects the same tag and the
 * same order of parts.
 */
#include "net/protocol/ByteWriter.h"

#include <bit>
#include <limits>

namespace Net {

void ByteWriter::U16(std::uint16_t v) {
    // The cast keeps the low eight bits: 0x1234 goes out as 0x34, 0x12.
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Sends the float's bits as they are, so nothing is lost to rounding.
void ByteWriter::F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }

void ByteWriter::String(std::string_view s) {
    // Clamped before the cast, which would otherwise wrap: 65536 bytes would be announced as 0.
    const auto n =
        static_cast<std::uint16_t>(std::min<std::size_t>(s.size(), std::numeric_limits<std::uint16_t>::max()));
    U16(n);
    bytes_.insert(bytes_.end(), s.begin(), s.begin() + n);
}

void ByteWriter::WriteValue(const Value& value) {
    U8(static_cast<std::uint8_t>(value.Type()));
    std::visit(
        [this](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>)
                I32(v);
            else if constexpr (std::is_same_v<T, std::int64_t>)
                I64(v);
            else if constexpr (std::is_same_v<T, float>)
                F32(v);
            else if constexpr (std::is_same_v<T, bool>)
                Bool(v);
            else if constexpr (std::is_same_v<T, std::string>)
                String(v);
            else if constexpr (std::is_same_v<T, Engine::Vector2>) {
                F32(v.x);
                F32(v.y);
            } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
                F32(v.x);
                F32(v.y);
                F32(v.z);
            } else if constexpr (std::is_same_v<T, Engine::Quaternion>) {
                F32(v.x);
                F32(v.y);
                F32(v.z);
                F32(v.w);
            } else {
                // What remains is the array. The clamped count also bounds the loop, so the two
                // agree. Elements carry their own tags and may be arrays again, but ByteReader
                // refuses nesting beyond kMaxValueDepth.
                const auto n = static_cast<std::uint16_t>(std::min<std::size_t>(v.size(), 0xFFFF));
                U16(n);
                for (std::size_t i = 0; i < n; ++i) WriteValue(v[i]);
            }
        },
        value.data);
}

} // namespace Net
