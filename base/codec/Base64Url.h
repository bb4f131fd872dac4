#pragma once
// Unpadded base64url (RFC 4648 section 5): tokens and session tickets travel
// in headers and query strings unchanged. Decoding is strict, so every byte
// string has exactly one accepted spelling and an altered text never decodes
// to the same bytes.
#include <optional>
#include <string>
#include <string_view>

namespace Base::Base64Url {

std::string Encode(std::string_view bytes);

// Nothing for a character outside the alphabet (padding included), a length
// no encoder produces (4n+1), or non-zero bits left over in the last
// character.
std::optional<std::string> Decode(std::string_view text);

} // namespace Base::Base64Url
