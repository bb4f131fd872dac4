#pragma once
// Bounds-checked little-endian reader. The first fault latches: every later
// read returns a zero value, so decoders read a whole message and check
// Ok() once, and a truncated or hostile packet can never read past its end.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "net/protocol/Value.h"

namespace Net {

class ByteReader {
public:
    // Arrays nest at most this deep: a packet of nested array tags must not
    // exhaust the stack.
    static constexpr int kMaxValueDepth = 8;

    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::uint64_t U64();
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
    float F32();
    bool Bool();
    std::string String();
    Value ReadValue() { return ReadValue(0); }

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    void Fail(std::string why);
    std::size_t Remaining() const { return Ok() ? bytes_.size() - pos_ : 0; }
    bool AtEnd() const { return Remaining() == 0; }

private:
    bool Need(std::size_t n);
    Value ReadValue(int depth);

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::string error_;
};

} // namespace Net
