#pragma once

#include <functional>
#include <string>

namespace Backend {

enum class LogLevel { Info, Warning, Error };

// The service's log lines ("[backend] warning: ..."), on stderr unless a sink
// is installed. Thread-safe. Tickets, tokens and secrets are never passed here.
void Log(LogLevel level, const std::string& text);

using LogSink = std::function<void(LogLevel, const std::string&)>;
void SetLogSink(LogSink sink); // an empty sink restores stderr

} // namespace Backend
