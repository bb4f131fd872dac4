#include "base/log/Log.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "base/log/LogCapture.h"
#include "base/log/LogSinks.h"

namespace Base {
namespace {

// One lock for the sink, the echo switch and the capture list, so lines
// from several threads never interleave and a capture never misses one.
struct LogState {
    std::recursive_mutex mutex; // a sink or capture may itself log
    std::vector<LogCapture*> captures;
    LogSink sink;
    bool echo = true;
};

LogState& State() {
    static LogState* state = new LogState; // outlives every static that logs while it is destroyed
    return *state;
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

void Log::Write(std::string_view channel, LogLevel level, std::string_view text) {
    LogState& state = State();
    const LogRecord record{std::chrono::system_clock::now(), level, channel, text};
    std::lock_guard lock(state.mutex);
    for (LogCapture* capture : state.captures) capture->Record(record);
    if (!state.echo) return;
    if (!state.sink) state.sink = LogSinks::Terminal();
    state.sink(record);
}

void Log::SetSink(LogSink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    std::erase(State().captures, this);
}

std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard lock(State().mutex);
    return entries_;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(State().mutex);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(State().mutex);
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(fragment) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(State().mutex);
    entries_.clear();
}

// Called with the log's lock held.
void LogCapture::Record(const LogRecord& record) {
    entries_.push_back({record.level, std::string(record.text), std::string(record.channel)});
}

} // namespace Base
