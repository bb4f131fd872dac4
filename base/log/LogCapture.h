#pragma once
// Records every log line of every channel written while it lives (nested
// captures all record). The game's run log and the tests use it.
#include <string>
#include <string_view>
#include <vector>

#include "base/log/Log.h"

namespace Base {

struct LogEntry {
    LogLevel level;
    std::string text;
    std::string channel;
    // What was said and how loudly; a test that cares where a line came from
    // compares the channel itself.
    bool operator==(const LogEntry& other) const { return level == other.level && text == other.text; }
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A copy, since other threads may be appending.
    std::vector<LogEntry> entries() const;
    bool Contains(LogLevel level, std::string_view text) const;
    // Lines of that level whose text contains `fragment`.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    void Clear();

    void Record(const LogRecord& record);

private:
    std::vector<LogEntry> entries_;
};

} // namespace Base
