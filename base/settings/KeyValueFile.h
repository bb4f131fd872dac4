#pragma once
// The settings format of the client and the servers: `key = value` lines,
// `#` starts a comment anywhere on a line, blank lines are skipped. Errors
// carry "source:line: reason" and never the value (it may be a secret).
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace Base {

class KeyValueFile {
public:
    // Returns an error text, empty when the setting was taken.
    using ApplySetting = std::function<std::string(const std::string& key, const std::string& value)>;

    // False when the file cannot be read (a folder counts as unreadable) or
    // any line was refused; every refusal is appended to `errors`.
    static bool Load(const std::string& path, const ApplySetting& apply, std::vector<std::string>& errors);
    // The same for text already open; `source` names it in the errors.
    static bool Read(std::istream& in, const std::string& source, const ApplySetting& apply,
                     std::vector<std::string>& errors);
    static std::string Trim(const std::string& text);
};

} // namespace Base
