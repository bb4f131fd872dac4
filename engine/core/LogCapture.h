#pragma once
// Records every log line written while it lives (nested captures all record).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

struct LogEntry {
    LogLevel level;
    std::string text;
    bool operator==(const LogEntry&) const = default;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    bool Contains(LogLevel level, std::string_view text) const;
    // Lines of that level whose text contains `fragment`.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    void Clear() { entries_.clear(); }

    void Record(LogLevel level, std::string_view text) { entries_.push_back({level, std::string(text)}); }

private:
    std::vector<LogEntry> entries_;
};

} // namespace Engine
