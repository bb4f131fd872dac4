#pragma once
// The engine's log. Texts are written exactly as given (callers own the
// wording, which tests assert), prefixed only on the terminal by the level.
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);
    // Silences the terminal (captures still record); the headless tests use it.
    static void SetEcho(bool echo);
};

const char* ToString(LogLevel level);

} // namespace Engine
