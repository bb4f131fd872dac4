/*
 * Converts between raw bytes and unpadded base64url by letting OpenSSL do standard base64 and
 * translating the two differing characters and the padding around it.
 */
#include "net/auth/Base64Url.h"

#include <openssl/evp.h>

#include <vector>

namespace Net::Base64Url {

std::string Encode(std::string_view bytes) {
    // Four characters per started group of three bytes, plus one for the NUL that EVP_EncodeBlock
    // writes. Four bytes need 8 + 1; the final text is 6 characters once "==" is stripped.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    while (!out.empty() && out.back() == '=') out.pop_back();
    for (char& c : out) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return out;
}

std::optional<std::string> Decode(std::string_view text) {
    // A single leftover character carries only 6 bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string standard(text);
    for (char& c : standard) {
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
        else if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return std::nullopt;
    }
    // Six characters get two '=' to make eight. EVP_DecodeBlock then reports 6 bytes, and
    // subtracting the padding leaves the real 4.
    const std::size_t padding = (4 - standard.size() % 4) % 4;
    standard.append(padding, '=');
    std::vector<unsigned char> out(standard.size() / 4 * 3 + 1);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(standard.data()),
                                  static_cast<int>(standard.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the bytes the padding stands for as zeros.
    const std::size_t size = static_cast<std::size_t>(n) - padding;
    return std::string(reinterpret_cast<const char*>(out.data()), size);
}

} // namespace Net::Base64Url
