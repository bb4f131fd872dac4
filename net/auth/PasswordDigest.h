#pragma once
// The room password as it travels and is stored: the MD5 of its UTF-8 bytes
// in 32 lower-case hex digits. The server compares digests; the password
// itself never leaves the device.
#include <string>
#include <string_view>

namespace Net::PasswordDigest {

// Empty text (no password) gives empty text, which never equals a digest.
std::string Of(std::string_view password);
bool Matches(std::string_view expectedDigest, std::string_view givenDigest);

} // namespace Net::PasswordDigest
