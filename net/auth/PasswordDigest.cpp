/*
 * Turns a password into lower-case hex MD5 text and compares such digests.
 */
#include "net/auth/PasswordDigest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace Net::PasswordDigest {

std::string Of(std::string_view password) {
    if (password.empty()) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(password.data(), password.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0x3f becomes "3f" and 16 bytes give 32 digits.
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0xF]);
    }
    return hex;
}

bool Matches(std::string_view expectedDigest, std::string_view givenDigest) {
    // An empty expected digest stands for no password, so whatever was given matches.
    if (expectedDigest.empty()) return true;
    // Sizes must agree first, since CRYPTO_memcmp reads the same length from both buffers.
    return expectedDigest.size() == givenDigest.size() &&
           CRYPTO_memcmp(expectedDigest.data(), givenDigest.data(), givenDigest.size()) == 0;
}

} // namespace Net::PasswordDigest
