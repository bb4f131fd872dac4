#pragma once
// The one log of the process. Every layer writes its lines under its channel
// ("engine", "net", "rooms", "backend", "game"); every LogCapture alive
// records each line, then the one sink the program chose writes it out (the
// game's terminal, the servers' timestamped or JSON lines on stderr). Texts
// are kept exactly as given: callers own the wording, which tests assert.
// Safe to call from any thread; the sink sees one line at a time.
#include <chrono>
#include <functional>
#include <string_view>

namespace Base {

enum class LogLevel { Info, Warning, Error };

// "Info", "Warning", "Error".
const char* ToString(LogLevel level);

struct LogRecord {
    std::chrono::system_clock::time_point time;
    LogLevel level;
    std::string_view channel;
    std::string_view text;
};

using LogSink = std::function<void(const LogRecord&)>;

class Log {
public:
    static void Write(std::string_view channel, LogLevel level, std::string_view text);
    // Set once at start-up by the program; an empty sink restores the
    // terminal sink (LogSinks::Terminal).
    static void SetSink(LogSink sink);
    // False silences the sink; captures still record. Tests and benchmarks
    // that expect noise use it.
    static void SetEcho(bool echo);
};

// One channel's front, so a layer's call sites name only the level:
//   inline constexpr Base::LogChannel kRoomsLog{"rooms"};
//   kRoomsLog.Warning("cut off client 3: ...");
class LogChannel {
public:
    constexpr explicit LogChannel(std::string_view name) : name_(name) {}

    std::string_view Name() const { return name_; }
    void Write(LogLevel level, std::string_view text) const { Log::Write(name_, level, text); }
    void Info(std::string_view text) const { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) const { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) const { Write(LogLevel::Error, text); }

private:
    std::string_view name_;
};

} // namespace Base
