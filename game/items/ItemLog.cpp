/*
 * Sends each message through Write to the one process-wide sink, or to standard error while that
 * sink is empty.
 */
#include "game/items/ItemLog.h"

#include <iostream>
#include <utility>

namespace Emberwild::ItemLog {
namespace {

Sink& CurrentSink() {
    // Built on first use, so logging also works during the start-up of other static objects.
    static Sink sink;
    return sink;
}

const char* LevelName(Level level) {
    switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
    }
    return "log";
}

void Write(Level level, std::string_view text) {
    if (const Sink& sink = CurrentSink()) {
        sink(level, text);
        return;
    }
    std::cerr << '[' << LevelName(level) << "] " << text << '\n';
}

} // namespace

void Info(std::string_view text) { Write(Level::Info, text); }
void Warning(std::string_view text) { Write(Level::Warning, text); }
void Error(std::string_view text) { Write(Level::Error, text); }

// Hands the old sink to the caller, who can pass it back later to restore it.
Sink SetSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

} // namespace Emberwild::ItemLog
