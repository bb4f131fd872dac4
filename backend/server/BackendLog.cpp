/*
 * Sends each line to the installed sink, or to standard error when there is none, with one mutex
 * covering both writing and replacing the sink.
 */
#include "backend/server/BackendLog.h"

#include <iostream>
#include <mutex>

namespace Backend {
namespace {

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

} // namespace

void Log(LogLevel level, const std::string& text) {
    std::lock_guard lock(LogMutex());
    if (Sink()) {
        // The sink runs with the mutex held, so it must not call Log or SetLogSink itself.
        Sink()(level, text);
        return;
    }
    std::cerr << "[backend] " << LevelName(level) << ": " << text << std::endl;
}

void SetLogSink(LogSink sink) {
    std::lock_guard lock(LogMutex());
    Sink() = std::move(sink);
}

} // namespace Backend
