// Any bytes a peer can send go through the decoder. It must refuse or
// accept without a fault, and what it accepts must survive a re-encode
// unchanged (so the server relays exactly what it validated).
#include <cstddef>
#include <cstdint>

#include "net/protocol/MessageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Net::DecodeResult decoded = Net::MessageCodec::Decode({data, size});
    if (!decoded.message) {
        if (decoded.error.empty()) __builtin_trap(); // a refusal always says why
        return 0;
    }
    const auto encoded = Net::MessageCodec::Encode(*decoded.message);
    const Net::DecodeResult again = Net::MessageCodec::Decode(encoded);
    if (!again.message || again.message->index() != decoded.message->index()) __builtin_trap();
    if (Net::MessageCodec::Encode(*again.message) != encoded) __builtin_trap();
    return 0;
}
