#pragma once
// The backend's front over the one log (base/log), under the "backend"
// channel. Tickets, tokens, secrets and custom ids are never passed here:
// lines name players by their player id.
#include <string_view>

#include "base/log/Log.h"

namespace Backend {

using LogLevel = Base::LogLevel;

inline constexpr Base::LogChannel kBackendLog{"backend"};

inline void Log(LogLevel level, std::string_view text) { kBackendLog.Write(level, text); }

} // namespace Backend
