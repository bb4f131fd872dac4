#pragma once
// Frames a message as [protocol version][type][fields]. Decoding checks the
// version, every length and every enum, and that nothing trails the last
// field: a packet either decodes whole or is refused with a reason.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/protocol/Messages.h"

namespace Net {

struct DecodeResult {
    std::optional<Message> message;
    std::string error; // set when message is empty
};

class MessageCodec {
public:
    static std::vector<std::uint8_t> Encode(const Message& message);
    // The same into out, whose storage is reused: for senders that encode
    // one message after another.
    static void EncodeInto(const Message& message, std::vector<std::uint8_t>& out);
    static DecodeResult Decode(std::span<const std::uint8_t> bytes);
    static const char* TypeName(std::size_t typeIndex);
};

} // namespace Net
