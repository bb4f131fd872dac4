#pragma once
// Where the event types write their warnings: the engine's log, so the
// texts reach the same captures as every other line. The event types use
// nothing else of the engine.
#include <string_view>

namespace Emberwild::EventLog {

void Warning(std::string_view text);

} // namespace Emberwild::EventLog
