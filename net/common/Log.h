#pragma once
// The multiplayer layer's fronts over the one log (base/log): the client
// library writes under "net", the room server under "rooms". The program
// picks the sink; the game's captures see these lines like its own.
#include <string_view>

#include "base/log/Log.h"

namespace Net {

using LogLevel = Base::LogLevel;

inline constexpr Base::LogChannel kNetLog{"net"};
inline constexpr Base::LogChannel kRoomsLog{"rooms"};

inline void LogInfo(std::string_view text) { kNetLog.Info(text); }
inline void LogWarning(std::string_view text) { kNetLog.Warning(text); }
inline void LogError(std::string_view text) { kNetLog.Error(text); }

} // namespace Net
