#pragma once
// Unpadded base64url (RFC 4648 section 5), the encoding of the backend's tokens.
#include <optional>
#include <string>
#include <string_view>

namespace Net::Base64Url {

std::string Encode(std::string_view bytes);
// Empty when the text holds a character outside the alphabet or a length no
// encoder produces.
std::optional<std::string> Decode(std::string_view text);

} // namespace Net::Base64Url
