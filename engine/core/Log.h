#pragma once
// The engine's front over the one log (base/log): its lines go out under
// the "engine" channel. Texts are written exactly as given (callers own the
// wording, which tests assert).
#include <string_view>

#include "base/log/Log.h"

namespace Engine {

using LogLevel = Base::LogLevel;
using Base::ToString;

class Log {
public:
    static constexpr Base::LogChannel kChannel{"engine"};

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text) { kChannel.Write(level, text); }
    // Silences the program's sink (captures still record); the headless tests use it.
    static void SetEcho(bool echo) { Base::Log::SetEcho(echo); }
};

} // namespace Engine
