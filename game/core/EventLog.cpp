/*
 * Passes the event types' warnings unchanged to the engine's log.
 */
#include "game/core/EventLog.h"

#include "engine/core/Log.h"

namespace Emberwild::EventLog {

void Warning(std::string_view text) { Engine::Log::Warning(text); }

} // namespace Emberwild::EventLog
