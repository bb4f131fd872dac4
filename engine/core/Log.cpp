/*
 * Sends each line to every live LogCapture and then, unless echo is off, to stdout or stderr. One
 * mutex guards the capture list and the echo flag, so callers of Captures() and Echo() must hold
 * it.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/core/LogCapture.h"

namespace Engine {
namespace {

std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

// Library threads (backend requests) may log too.
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}

bool& Echo() {
    static bool echo = true;
    return echo;
}

} // namespace

const char* ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(LogMutex());
    // Record runs under the lock, and the mutex is not recursive, so it must not log.
    for (LogCapture* capture : Captures()) capture->Record(level, text);
    if (!Echo()) return;
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    // The precision bounds the output because a string_view need not end in a null character.
    std::fprintf(out, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()), text.data());
    std::fflush(out);
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(LogMutex());
    Echo() = echo;
}

LogCapture::LogCapture() {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    // The body runs before entries_ is destroyed, so no Write can reach a capture that is half
    // gone.
    std::lock_guard lock(LogMutex());
    auto& captures = Captures();
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

// Matches substrings, unlike Contains, which needs the whole text; an empty fragment counts every
// entry of the level.
int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(fragment) != std::string::npos;
    }));
}

} // namespace Engine
