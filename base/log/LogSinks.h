#pragma once
// The sinks a program chooses from. Each writes one line per record and
// flushes it, so a line is never split or lost when the process is killed.
#include <cstdio>
#include <string>

#include "base/log/Log.h"

namespace Base::LogSinks {

// For a player at a terminal: "[Warning] net: text"; Info on stdout, the
// rest on stderr.
LogSink Terminal();

// For a host: "2026-05-01T12:00:00.250Z Warning rooms: text". Control
// characters in the text are escaped, so a name a client chose cannot start
// a line of its own.
LogSink TimestampedLines(std::FILE* out);

// The same records as JSON objects, one per line:
//   {"time":"2026-05-01T12:00:00.250Z","level":"Warning","channel":"rooms","text":"..."}
LogSink JsonLines(std::FILE* out);

// ISO-8601 UTC with milliseconds, as both server sinks write it.
std::string FormatUtc(std::chrono::system_clock::time_point time);

} // namespace Base::LogSinks
