/*
 * Passes log lines to the sink the program has set, or writes them to stderr while there is none.
 */
#include "net/common/Log.h"

#include <cstdio>
#include <mutex>

namespace Net {
namespace {
// A function-local static is built on first use, so it is ready even during static initialisation.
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

void SetLogSink(LogSink sink) { Sink() = std::move(sink); }

void Log(LogLevel level, std::string_view text) {
    if (Sink()) {
        Sink()(level, text);
        return;
    }
    // Bench and test processes log from several client threads.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    // A string_view need not end in a zero, hence the explicit length.
    std::fprintf(stderr, "[net] %s: %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

} // namespace Net
