/*
 * Supplies the secret that signs tokens, either from the configuration or from a file in the data
 * folder. When the configuration has none, it first tries to create the file and then reads it, so
 * a fresh secret takes the same path as an old one and survives restarts. Problems with the file
 * throw, while loose file permissions are only logged.
 */
#include "backend/server/AuthSecret.h"

#include "backend/auth/Crypto.h"
#include "backend/server/BackendLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Backend {
namespace {

std::string TrimWhitespace(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string ReadSecretFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A file that could not be opened leaves the stream failed and throws here; an empty one gets
    // as far as the length check.
    if (!in && !in.eof()) throw std::runtime_error("cannot read " + path);
    // A secret written by hand usually ends in a newline; the room service
    // trims the same file, so both must sign with the same bytes.
    const std::string secret = TrimWhitespace(bytes.str());
    // Measured after trimming, so blanks at the ends do not help a short secret over the limit.
    if (secret.size() < 16) throw std::runtime_error(path + " is too short to be a secret");
    struct stat info {};
    // Tests the permission bits for group and others. The result is only a warning, and the secret
    // is still returned.
    if (::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        Log(LogLevel::Warning,
            path + " can be read by other users of this machine, who could then sign tokens; chmod 600 it");
    return secret;
}

// O_EXCL so two processes starting together cannot both write a secret.
bool TryCreateSecretFile(const std::string& path) {
    // The mode gives read and write to the owner alone from the moment the file exists.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        // An existing file is the normal case on later starts, not an error.
        if (errno == EEXIST) return false;
        throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
    }
    // 32 random bytes become 64 hex digits, which trimming leaves untouched and which clear the
    // 16-byte minimum.
    const std::string secret = ToHex(RandomBytes(32));
    const bool written = ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size());
    ::close(fd);
    // An incomplete file is removed; otherwise the next start would find it and take it for the
    // secret.
    if (!written) {
        ::unlink(path.c_str());
        throw std::runtime_error("cannot write " + path);
    }
    Log(LogLevel::Info, "generated a new token secret in " + path);
    return true;
}

} // namespace

std::string LoadOrCreateAuthSecret(const BackendConfig& config, const std::string& dataFolder) {
    // A configured secret is returned as it stands, and no file is read or created.
    if (config.authSecret) return *config.authSecret;
    const std::string path = (std::filesystem::path(dataFolder) / "auth_secret").string();
    // The result can be ignored: whether the file is new or was already there, it is read next.
    TryCreateSecretFile(path);
    return ReadSecretFile(path);
}

} // namespace Backend
