#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Backend {

// URL-safe base64 without padding, so tokens and tickets travel in headers
// and query strings unchanged.
std::string Base64UrlEncode(std::string_view bytes);

// Returns nothing for text that is not unpadded base64url (wrong alphabet,
// padding, or a length no encoder produces).
std::optional<std::string> Base64UrlDecode(std::string_view text);

} // namespace Backend
