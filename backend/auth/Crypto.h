#pragma once

#include <string>
#include <string_view>

namespace Backend {

// Cryptographically secure random bytes; throws std::runtime_error when the
// system cannot provide them (never falls back to a weak source).
std::string RandomBytes(std::size_t count);

// Raw 32-byte digests.
std::string Sha256(std::string_view data);
std::string HmacSha256(std::string_view key, std::string_view data);

// Compares in time independent of where the texts differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

std::string ToHex(std::string_view bytes);

} // namespace Backend
