#pragma once
// Little-endian writer for wire messages.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "net/protocol/Value.h"

namespace Net {

class ByteWriter {
public:
    ByteWriter() = default;
    // Writes into buffer (emptied first), so a caller that hands the same
    // buffer back each time allocates nothing once it is large enough.
    explicit ByteWriter(std::vector<std::uint8_t> buffer) : bytes_(std::move(buffer)) { bytes_.clear(); }

    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v);
    void U32(std::uint32_t v);
    void U64(std::uint64_t v);
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
    void F32(float v);
    void Bool(bool v) { U8(v ? 1 : 0); }
    // Strings longer than the 16-bit length field are cut; callers check
    // their own limits before they get here.
    void String(std::string_view s);
    void WriteValue(const Value& value);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace Net
