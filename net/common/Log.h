#pragma once
// One log sink for the whole multiplayer layer: the server writes to stderr,
// the game routes it into the engine's log, tests capture it.
#include <functional>
#include <string>
#include <string_view>

namespace Net {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Replaces the sink (an empty function restores stderr). Not thread-safe:
// set it once at start-up.
void SetLogSink(LogSink sink);
void Log(LogLevel level, std::string_view text);

inline void LogInfo(std::string_view text) { Log(LogLevel::Info, text); }
inline void LogWarning(std::string_view text) { Log(LogLevel::Warning, text); }
inline void LogError(std::string_view text) { Log(LogLevel::Error, text); }

} // namespace Net
