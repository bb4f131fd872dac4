/*
 * Splits settings text into key and value pairs and lets the caller's callback accept or refuse
 * each one. Load checks that the path can be read and hands the stream to Read, which does the
 * parsing. A bad line adds an error but the lines after it are still applied.
 */
#include "base/settings/KeyValueFile.h"

#include <filesystem>
#include <fstream>

namespace Base {

std::string KeyValueFile::Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

bool KeyValueFile::Load(const std::string& path, const ApplySetting& apply, std::vector<std::string>& errors) {
    std::ifstream in(path);
    // A folder opens as an empty stream; it must not pass for a config file.
    std::error_code ec;
    if (!in || std::filesystem::is_directory(path, ec)) {
        errors.push_back("cannot read config file " + path);
        return false;
    }
    return Read(in, path, apply, errors);
}

bool KeyValueFile::Read(std::istream& in, const std::string& source, const ApplySetting& apply,
                        std::vector<std::string>& errors) {
    // The list may already hold errors from an earlier source, so only growth during this call
    // counts as failure.
    const std::size_t before = errors.size();
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // The comment is cut before trimming, so `port = 80 # web` becomes `port = 80`. Without a
        // `#`, find gives npos and the whole line stays.
        const std::string text = Trim(line.substr(0, line.find('#')));
        if (text.empty()) continue;
        const auto eq = text.find('=');
        // Only the first `=` splits: `a = b=c` yields key `a` and value `b=c`.
        const std::string error = eq == std::string::npos ? "expected 'key = value'"
                                                          : apply(Trim(text.substr(0, eq)), Trim(text.substr(eq + 1)));
        if (!error.empty()) errors.push_back(source + ":" + std::to_string(number) + ": " + error);
    }
    return errors.size() == before;
}

} // namespace Base
